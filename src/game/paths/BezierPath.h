#pragma once
// A chain of cubic Bezier segments through a list of knots, measured by
// length: the point (and heading) a given distance or fraction along it, in
// three styles. Lives inside the objects that use it and travels in their
// network state.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"
#include "game/paths/BezierSegment.h"

class Packet;

// The segments, in path order, as the children of one object.
class BezierSegmentList : public OqaBase {
public:
    bool isEmpty() const { return firstChild == nullptr; }
    BezierSegment* first() const { return static_cast<BezierSegment*>(firstChild); }
    BezierSegment* last() const { return static_cast<BezierSegment*>(lastChild); }
    static BezierSegment* following(const BezierSegment* s) { return static_cast<BezierSegment*>(s->next); }
};

class BezierPath : public OqaBase {
public:
    enum Style { STYLE_CUBIC = 0, STYLE_LINEAR = 1, STYLE_MIXED = 2 };
    // Most segments a peer's state or calls may give a path.
    static constexpr int32_t maxPeerSegments = 1024;

    // Sum of the segment lengths, kept as knots change.
    float totalLength = 0.0f;
    // Chooses the evaluation of evaluateStyle.
    int32_t style = STYLE_CUBIC;
    BezierSegmentList segments;
    // Distances wrap modulo totalLength instead of being clamped.
    bool bLooping = false;
    // A first knot was given but no segment exists yet.
    bool bFirstKnotPending = false;
    BezierKnot firstKnot;

    BezierPath();
    ~BezierPath() override;

    // Debug display: every segment's, then a marker running at 64 units a second.
    void render() override;
    // bLooping (bit), totalLength (half), the segment count, then the first
    // start knot and every end knot as half-float 2D vectors. A reader
    // rebuilds the segments from the knots and keeps the sent totalLength;
    // a count outside 0..maxPeerSegments marks the packet malformed.
    void netSerializeState(Packet& packet) override;

    // Not looping, no pending knot, no segment.
    void clear();
    // Appends a knot; the first one only waits for the second.
    void addKnot(const Vector& vertex, const Vector& tangent);
    // Adds the first knot again and loops. Without a segment it does nothing
    // but log.
    void closeLoop();
    // Segment index's start knot; any other index: the last end knot. Null
    // outputs are skipped.
    void getKnot(int32_t index, Vector* vertex, Vector* tangent) const;
    // Replaces a knot in both segments that share it and re-measures.
    void setKnot(int32_t index, const Vector& vertex, const Vector& tangent);
    int32_t getSegmentCount() const;

    // The point at a distance along the path; the heading there into *heading
    // when not null. The flags extend an open path past its ends along its
    // end headings. Fatal on a path without segments.
    Vector evaluate(float distance, float* heading, bool bExtendStart, bool bExtendEnd) const;
    // Straight chords between the knots, chord headings.
    Vector evaluateLinear(float distance, float* heading, bool bExtendStart, bool bExtendEnd) const;
    // Chord positions with the curve's headings.
    Vector evaluateMixed(float distance, float* heading, bool bExtendStart, bool bExtendEnd) const;
    // One of the three by style; any other style is fatal.
    Vector evaluateStyle(float distance, float* heading, bool bExtendStart, bool bExtendEnd) const;
    // The same with distance = fraction * totalLength.
    Vector evaluateFraction(float fraction, float* heading, bool bExtendStart, bool bExtendEnd) const;
    Vector evaluateLinearFraction(float fraction, float* heading, bool bExtendStart, bool bExtendEnd) const;
    Vector evaluateMixedFraction(float fraction, float* heading, bool bExtendStart, bool bExtendEnd) const;
    Vector evaluateStyleFraction(float fraction, float* heading, bool bExtendStart, bool bExtendEnd) const;

private:
    // The segment that holds a distance and the length fraction there.
    const BezierSegment* locate(float distance, float* t) const;
    void appendSegment(const BezierKnot& start, const BezierKnot& end);
};
