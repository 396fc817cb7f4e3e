#pragma once
// An editor path shaped through given knots, as the editor's keys would
// leave it: vertices added in order, then each tangent set, then measured.
//
//   EditorBezierPath path;
//   shapeEditorPath(&path, {{{0, 0}, {100, 0}}, {{200, 100}, {0, 100}}});
#include <utility>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorBezierVertex.h"

// Each knot is a (vertex, tangent) pair in the path's local coordinates.
inline void shapeEditorPath(EditorBezierPath* path, const std::vector<std::pair<Vector, Vector>>& knots) {
    std::vector<EditorBezierVertex*> added;
    for (const auto& knot : knots) added.push_back(path->addVertex(knot.first));
    for (size_t i = 0; i < knots.size(); ++i) added[i]->setTangent(knots[i].second);
    path->onEdited();
}
