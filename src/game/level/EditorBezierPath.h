#pragma once
// The level editor's path, as far as the game uses it: its knots, its total
// length and its evaluation by fraction. Its knots are evaluated through an
// embedded BezierPath.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"
#include "game/paths/BezierPath.h"

class EditorBezierPath : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    float totalLength = 0.0f;
    bool bLooping = false;
    int32_t style = 0;

    EditorBezierPath();
    ~EditorBezierPath() override;

    // Appends a vertex with its tangent; totalLength follows.
    void addVertex(const Vector& vertex, const Vector& tangent);
    // Back to no vertex.
    void clearVertices();
    // Position and heading at fraction * totalLength on the curve; the flags
    // extend the path straight past its ends. Fatal without a segment.
    Vector evaluateFraction(float fraction, float* heading, bool bExtendStart, bool bExtendEnd) const;

private:
    BezierPath path;
};
