#pragma once
// One cubic piece of a BezierPath between two knots. It samples its headings
// and length once per knot change, so evaluation needs no integration.
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

// A point the path passes through and the offset that shapes the curve
// there: it leaves the knot forwards and enters it from behind.
struct BezierKnot {
    Vector vertex;
    Vector tangent;

    bool operator==(const BezierKnot&) const = default;
};

class BezierSegment : public OqaBase {
public:
    // Sum of the seven sample chords (rebuildSamples).
    float length = 0.0f;
    BezierKnot startKnot;
    BezierKnot endKnot;
    // Eight sample headings after every rebuild.
    std::vector<float> angles;

    BezierSegment(const BezierKnot& start, const BezierKnot& end);
    ~BezierSegment() override;

    // Debug display: the curve, both tangents, a moving heading marker and
    // the start symbol.
    void render() override;

    // Headings at t = i/7 (i < 7) and the end tangent's direction; length of
    // the polyline through B(0), B(1/7) .. B(6/7) and the end vertex.
    void rebuildSamples();
    // Heading at local parameter t (clamped to 0..1) from the sample table,
    // the short way round; the result lies between -2 pi and 4 pi.
    float interpolateAngle(float t) const;
    // Direction from the start vertex to the end vertex.
    float getChordHeading() const;
    // The cubic point B(t), t clamped to 0..1.
    Vector getPoint(float t) const;
    // The chord point start + t (end - start), t clamped to 0..1.
    Vector getChordPoint(float t) const;
};
