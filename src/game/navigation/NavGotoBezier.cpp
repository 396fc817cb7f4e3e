/*
 * Maps the eased progress of NavMove onto a fraction of a Bezier path held by the command, and
 * takes the target and angle from the path there. Knots, style and curve range are set through
 * handlers; begin then turns the path's length into a rate, so the path and range must be complete
 * by that time. Debug drawing samples the same evaluation that the movement uses.
 */
#include "game/navigation/NavGotoBezier.h"

#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "engine/gfx/VertexBuffer.h"
#include "engine/net/ReceivedPacket.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavGotoBezierRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(NavGotoBezier, 0xe47bb6ff, OQA_PARENT(NavMove), OQA_LINK_FACTORY(NavGotoBezier))

namespace {
constexpr int DEBUG_POINTS = 32;
}  // namespace

void NavGotoBezier::render() {
    if (isDebugDrawing()) drawPath(Vector());
}

void NavGotoBezier::drawPath(Vector shift) {
    if (path.segments.isEmpty()) return;
    if (style == 2) path.render();
    Vector points[DEBUG_POINTS];
    for (int i = 0; i < DEBUG_POINTS; ++i) {
        // Dividing by 31 rather than 32 makes the samples run from exactly 0 to exactly 1, so both
        // path ends are drawn.
        const float f = static_cast<float>(i) / static_cast<float>(DEBUG_POINTS - 1);
        // The shift is added before the formation's transform, so it is measured in the
        // formation's frame.
        points[i] = formationToWorld(evaluatePath(f, nullptr) + shift);
    }
    drawDebugLine(points, DEBUG_POINTS, VertexBuffer::PRIM_LINE_STRIP);
}

void NavGotoBezier::netSerializeState(Packet& packet) {
    NavMove::netSerializeState(packet);
    path.netSerializeState(packet);
    // Read into a local first, so that a number outside 0 to 2, or an earlier packet error, never
    // reaches the field.
    int32_t s = style;
    packet.doInt(&s);
    if (!packet.bWriting && (s < 0 || s > 2)) packet.setError(L"unknown path style");
    if (!packet.hasError()) style = s;
    packet.doHalf(&startCurveA);
    packet.doHalf(&stopCurveA);
}

// The path does not transmit its style, so a received one must be copied in before the path is
// evaluated.
void NavGotoBezier::netPostReplicate() { path.style = style; }

bool NavGotoBezier::hasPath() { return !path.segments.isEmpty(); }

Vector NavGotoBezier::evaluatePath(float fraction, float* heading) {
    return path.evaluateStyleFraction(fraction, heading, false, false);
}

void NavGotoBezier::step(double time, double delta) {
    // The base step runs first because the fraction below is computed from the progress it
    // advances.
    NavMove::step(time, delta);
    if (!hasPath()) {
        // A peer's empty path was refused at begin; our own is fatal below.
        RemoteCallRole* role = RemoteCallRole::getCurrent();
        if (role && !role->isServer()) return;
    }
    targetPosition = evaluatePath(getPathFraction(), &targetAngle);
}

void NavGotoBezier::local_begin(ReceivedPacket* from, Enemy*, Vector, float) {
    if (!hasPath()) ReceivedPacket::refuse(from, L"a path move begins on a path without segments");
    progress = 0.0f;
    // Only the covered part counts: a range from 0.25 to 0.75 on a path of 400 units gives 200.
    // The absolute value gives a backward range the same length.
    progressRate = rateForLength(std::fabs(double(stopCurveA) - double(startCurveA)) * double(path.totalLength));
}

float NavGotoBezier::getPathFraction() const {
    // A range from 0.8 to 0.2 at eased progress 0.25 stands at 0.65, so a backward move needs no
    // case of its own.
    return startCurveA + (stopCurveA - startCurveA) * easedProgress();
}

void NavGotoBezier::local_setStyle(int32_t newStyle) {
    // A peer's style outside the range never gets here (the record's kind).
    if (newStyle < 0 || newStyle > 2) OQA_FATAL(L"Should not be here.");
    style = newStyle;
    path.style = newStyle;
}

void NavGotoBezier::local_addKnot(ReceivedPacket* from, Vector point, Vector controlOffset) {
    // The count is tested before the knot is added; the knot is dropped only if the refusal
    // returns true.
    if (path.getSegmentCount() >= BezierPath::maxPeerSegments && ReceivedPacket::refuse(from, L"too many path knots"))
        return;
    path.addKnot(point, controlOffset);
}

void NavGotoBezier::local_closeLoop(ReceivedPacket* from) {
    if (path.segments.isEmpty()) {
        ReceivedPacket::payloadLine(from, L"local_closeLoop", L"a path without a segment cannot be closed.");
        return;
    }
    path.closeLoop();
}

void NavGotoBezier::local_setCurveRange(float start, float stop) {
    startCurveA = start;
    stopCurveA = stop;
}
