#pragma once
// The level editor's path, as far as the game uses it: its knots, its total
// length and its evaluation by fraction. Its knots are evaluated through an
// embedded BezierPath.
#include <cstdint>
#include <string>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"
#include "game/paths/BezierPath.h"

class EditorBezierPath : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    float totalLength = 0.0f;
    bool bLooping = false;
    int32_t style = 0;

    // The knots as the level file keeps them: vertex and tangent pairs.
    int32_t knotValueCount = 0;
    Vector* knotValues = nullptr;

    EditorBezierPath();
    ~EditorBezierPath() override;

    // After OqaBase's: "knotValueCount" (read-only) and "knotValues".
    void addPropertiesTo(PropertyContainer* container) override;
    // After a level file was read: the path from its knot values, or why
    // they make the level malformed (an odd count, a number that is not finite).
    std::wstring restoreKnots();

    // Appends a vertex with its tangent; totalLength follows.
    void addVertex(const Vector& vertex, const Vector& tangent);
    // Back to no vertex.
    void clearVertices();
    // Position and heading at fraction * totalLength on the curve; the flags
    // extend the path straight past its ends. Fatal without a segment.
    Vector evaluateFraction(float fraction, float* heading, bool bExtendStart, bool bExtendEnd) const;
    // A copy of the knots into `out` (cleared first), looping as this path
    // does. The knots are kept in the path's own coordinates, so bLocal (a
    // copy in those coordinates) is the only form this path gives.
    void buildBezierPath(BezierPath& out, bool bLocal) const;
    int32_t segmentCount() const { return path.getSegmentCount(); }

private:
    BezierPath path;
};
