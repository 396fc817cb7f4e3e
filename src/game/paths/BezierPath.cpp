/*
 * Strings cubic segments into a path that is addressed by distance. Knots come in one by one, and
 * each after the first adds a segment and its length to totalLength. The evaluate family turns a
 * distance into a segment and a parameter through locate, and differs only in taking position and
 * heading from the curve or from the straight chord. Distances outside the path wrap on a loop; on
 * an open path they clamp or run on in a straight line. The path can also be sent to a peer and
 * drawn with a moving marker.
 */
#include "game/paths/BezierPath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/BasicLink.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/VertexBuffer.h"

namespace {

// A negative d steps backwards against the heading; z is kept.
Vector along(Vector p, float heading, float d) { return {p.x + d * std::cos(heading), p.y + d * std::sin(heading), p.z}; }

}  // namespace

BezierPath::BezierPath() = default;

BezierPath::~BezierPath() = default;

// The style is left as it was; only the geometry and its flags go.
void BezierPath::clear() {
    bLooping = false;
    bFirstKnotPending = false;
    totalLength = 0.0f;
    segments.deleteAllChildren();
}

void BezierPath::appendSegment(const BezierKnot& start, const BezierKnot& end) {
    BezierSegment* segment = new BezierSegment(start, end);
    segments.appendChild(segment);
    totalLength += segment->length;
}

// The first knot is only remembered, as a segment needs two ends; n knots make n - 1 segments.
// Each later segment starts from the end knot of the last one, so neighbours always meet when
// built this way.
void BezierPath::addKnot(const Vector& vertex, const Vector& tangent) {
    const BezierKnot knot{vertex, tangent};
    if (bFirstKnotPending) {
        bFirstKnotPending = false;
        appendSegment(firstKnot, knot);
    } else if (segments.isEmpty()) {
        firstKnot = knot;
        bFirstKnotPending = true;
    } else {
        appendSegment(segments.last()->endKnot, knot);
    }
}

void BezierPath::closeLoop() {
    if (segments.isEmpty()) {
        OQA_LOG(L"a path without a segment cannot be closed.");
        return;
    }
    // Copied before the append. Three knots hold two segments, and closing adds a third one back
    // to the first knot.
    const BezierKnot first = segments.first()->startKnot;
    addKnot(first.vertex, first.tangent);
    bLooping = true;
}

int32_t BezierPath::getSegmentCount() const { return static_cast<int32_t>(segments.getChildCount()); }

// With n segments, indices 0 to n - 1 give the start knots; n, anything above it and negative
// values give the last end knot. An empty path gives a default knot. Either output may be NULL.
void BezierPath::getKnot(int32_t index, Vector* vertex, Vector* tangent) const {
    const BezierSegment* s = segments.first();
    for (int32_t i = 0; s && i < index; ++i) s = BezierSegmentList::following(s);
    BezierKnot knot;
    if (s && index >= 0)
        knot = s->startKnot;
    else if (!segments.isEmpty())
        knot = segments.last()->endKnot;
    if (vertex) *vertex = knot.vertex;
    if (tangent) *tangent = knot.tangent;
}

// Indices work as in getKnot. An inner joint is stored twice, as one segment's end and the next
// one's start, so both copies are changed and both segments resampled; otherwise the curve would
// break there.
void BezierPath::setKnot(int32_t index, const Vector& vertex, const Vector& tangent) {
    const BezierKnot knot{vertex, tangent};
    BezierSegment* s = segments.first();
    for (int32_t i = 0; s && i < index; ++i) s = BezierSegmentList::following(s);
    if (s && index >= 0) {
        // This segment's start and its predecessor's end.
        s->startKnot = knot;
        s->rebuildSamples();
        // The first segment has no predecessor to update.
        if (s != segments.first()) {
            BezierSegment* before = static_cast<BezierSegment*>(s->prev);
            before->endKnot = knot;
            before->rebuildSamples();
        }
    } else if (!segments.isEmpty()) {
        // The last end knot.
        segments.last()->endKnot = knot;
        segments.last()->rebuildSamples();
    }
    // Re-measure the live segments.
    totalLength = 0.0f;
    for (const BezierSegment* t = segments.first(); t; t = BezierSegmentList::following(t))
        if (isLive(t)) totalLength += t->length;
}

// Gives the segment at distance d and, in t, the share of its length covered. For segments of 40
// and 60 and d = 70, the sums are 40 and 100, so the second is chosen with t = 1 - 30 / 60 = 0.5.
const BezierSegment* BezierPath::locate(float d, float* t) const {
    // Wrap or clamp.
    if (bLooping) {
        // fmod keeps the sign of d, so a negative remainder is moved up by one length: -10 on a
        // loop of 100 becomes 90. The second fmod turns a result of exactly 100 back into 0.
        const float r = std::fmod(d, totalLength);
        d = std::fmod(d < 0.0f ? totalLength + r : r, totalLength);
    } else {
        d = std::clamp(d, 0.0f, totalLength);
    }
    // The first segment whose running sum passes the distance.
    float sum = 0.0f;
    for (const BezierSegment* s = segments.first(); s; s = BezierSegmentList::following(s)) {
        sum += s->length;
        // Strictly greater, so a distance right on a joint belongs to the following segment at t =
        // 0, and segments without length are passed over.
        if (sum > d) {
            // A peer's total length can put d before the start: stay on the curve.
            const float f = 1.0f - (sum - d) / s->length;
            *t = f > 0.0f ? std::min(f, 1.0f) : 0.0f;
            return s;
        }
    }
    *t = 1.0f;
    return segments.last();
}

// Position and heading both follow the curve. An open path of length 100 with bExtendEnd set puts
// d = 120 at 20 units past the end, along the final heading; without the flag, locate clamps it to
// the end. Loops ignore both flags. The path must have a segment.
Vector BezierPath::evaluate(float d, float* heading, bool bExtendStart, bool bExtendEnd) const {
    OQA_ASSERT(!segments.isEmpty());
    if (!bLooping && d < 0.0f && bExtendStart) {
        const BezierSegment* s = segments.first();
        const float h = s->interpolateAngle(0.0f);
        if (heading) *heading = h;
        return along(s->getPoint(0.0f), h, d);
    }
    if (!bLooping && d > totalLength && bExtendEnd) {
        const BezierSegment* s = segments.last();
        const float h = s->interpolateAngle(1.0f);
        if (heading) *heading = h;
        return along(s->getPoint(1.0f), h, d - totalLength);
    }
    float t = 0.0f;
    const BezierSegment* s = locate(d, &t);
    if (heading) *heading = s->interpolateAngle(t);
    return s->getPoint(t);
}

// Like evaluate, but on the chords, so the heading is constant within a segment and can jump at a
// knot.
Vector BezierPath::evaluateLinear(float d, float* heading, bool bExtendStart, bool bExtendEnd) const {
    OQA_ASSERT(!segments.isEmpty());
    if (!bLooping && d < 0.0f && bExtendStart) {
        const BezierSegment* s = segments.first();
        const float h = s->getChordHeading();
        if (heading) *heading = h;
        return along(s->startKnot.vertex, h, d);
    }
    if (!bLooping && d > totalLength && bExtendEnd) {
        const BezierSegment* s = segments.last();
        const float h = s->getChordHeading();
        if (heading) *heading = h;
        return along(s->endKnot.vertex, h, d - totalLength);
    }
    float t = 0.0f;
    const BezierSegment* s = locate(d, &t);
    if (heading) *heading = s->getChordHeading();
    return s->getChordPoint(t);
}

// The position moves along the chord while the reported heading comes from the curve. In the
// extensions the two part as well: the point runs on along the chord heading h, not along the
// heading handed back.
Vector BezierPath::evaluateMixed(float d, float* heading, bool bExtendStart, bool bExtendEnd) const {
    OQA_ASSERT(!segments.isEmpty());
    if (!bLooping && d < 0.0f && bExtendStart) {
        const BezierSegment* s = segments.first();
        const float h = s->getChordHeading();
        if (heading) *heading = s->interpolateAngle(0.0f);
        return along(s->startKnot.vertex, h, d);
    }
    if (!bLooping && d > totalLength && bExtendEnd) {
        const BezierSegment* s = segments.last();
        const float h = s->getChordHeading();
        if (heading) *heading = s->interpolateAngle(1.0f);
        return along(s->endKnot.vertex, h, d - totalLength);
    }
    float t = 0.0f;
    const BezierSegment* s = locate(d, &t);
    if (heading) *heading = s->interpolateAngle(t);
    return s->getChordPoint(t);
}

Vector BezierPath::evaluateStyle(float d, float* heading, bool bExtendStart, bool bExtendEnd) const {
    switch (style) {
        case STYLE_CUBIC: return evaluate(d, heading, bExtendStart, bExtendEnd);
        case STYLE_LINEAR: return evaluateLinear(d, heading, bExtendStart, bExtendEnd);
        case STYLE_MIXED: return evaluateMixed(d, heading, bExtendStart, bExtendEnd);
        default: OQA_FATAL(L"Should not be here.");
    }
}

// The fraction is scaled by the whole length: 0.25 of a path of 200 is distance 50. Values outside
// 0 to 1 wrap, clamp or extend as distances do.
Vector BezierPath::evaluateFraction(float f, float* heading, bool bExtendStart, bool bExtendEnd) const {
    return evaluate(f * totalLength, heading, bExtendStart, bExtendEnd);
}

Vector BezierPath::evaluateLinearFraction(float f, float* heading, bool bExtendStart, bool bExtendEnd) const {
    return evaluateLinear(f * totalLength, heading, bExtendStart, bExtendEnd);
}

Vector BezierPath::evaluateMixedFraction(float f, float* heading, bool bExtendStart, bool bExtendEnd) const {
    return evaluateMixed(f * totalLength, heading, bExtendStart, bExtendEnd);
}

Vector BezierPath::evaluateStyleFraction(float f, float* heading, bool bExtendStart, bool bExtendEnd) const {
    return evaluateStyle(f * totalLength, heading, bExtendStart, bExtendEnd);
}

// The order is loop flag, total length, segment count, then the knots. A joint is sent once, so 3
// segments take 4 knots. The style is not sent.
void BezierPath::netSerializeState(Packet& packet) {
    if (!packet.bWriting) clear();
    packet.doBool(&bLooping);
    // Copies, so that writing leaves this path's geometry as it is.
    float length = totalLength;
    packet.doHalf(&length);
    int32_t n = getSegmentCount();
    packet.doInt(&n);
    if (packet.bWriting) {
        if (n < 1) return;
        BezierKnot knot = segments.first()->startKnot;
        packet.doHalfVector2(&knot.vertex.x);
        packet.doHalfVector2(&knot.tangent.x);
        for (const BezierSegment* s = segments.first(); s; s = BezierSegmentList::following(s)) {
            knot = s->endKnot;
            packet.doHalfVector2(&knot.vertex.x);
            packet.doHalfVector2(&knot.tangent.x);
        }
        return;
    }
    // Checked before any segment is created, so that a bad count cannot drive the loop below.
    if (n < 0 || n > maxPeerSegments) {
        packet.setError(L"BezierPath: segment count out of range");
        return;
    }
    if (n >= 1) {
        BezierKnot start;
        packet.doHalfVector2(&start.vertex.x);
        packet.doHalfVector2(&start.tangent.x);
        for (int32_t i = 0; i < n && !packet.hasError(); ++i) {
            BezierKnot end;
            packet.doHalfVector2(&end.vertex.x);
            packet.doHalfVector2(&end.tangent.x);
            appendSegment(start, end);
            // The end just read starts the next segment, which restores the shared joint.
            start = end;
        }
    }
    // A read that fails midway drops the whole path instead of keeping its first part.
    if (packet.hasError()) {
        clear();
        return;
    }
    // Replaces the sum appendSegment built up with the sender's total, so fractions scale as they
    // do there, up to the rounding of doHalf.
    totalLength = length;
}

void BezierPath::render() {
    // Every segment's own display.
    segments.render();
    OqaGraphics* graphics = OQA->pGraphics;
    // Also keeps an empty path away from the assertion in evaluate.
    if (segments.isEmpty() || !graphics || !graphics->glContext) return;
    // The marker at 64 units a second, wrapped or clamped by the mapping.
    float h = 0.0f;
    // After 10 seconds the marker has gone 640 units: on a loop of 300 it is at 40, on an open
    // path of 300 it rests at the end.
    const Vector p = evaluate(static_cast<float>(OQA->getFrameTime() * 64.0), &h, false, false);
    graphics->resetWorldTransform();
    VertexBuffer line(2);
    line.data[0] = Vertex{0.0f, 0.0f, 0xff404000u, p.x, p.y, p.z};
    // The line is 64 units long and points along the heading, so it shows the direction of travel.
    const Vector q = p + Vector(std::cos(h), std::sin(h)) * 64.0f;
    line.data[1] = Vertex{0.0f, 0.0f, 0xffffff00u, q.x, q.y, q.z};
    line.markWritten();
    line.draw(nullptr, VertexBuffer::PRIM_LINES);
}
