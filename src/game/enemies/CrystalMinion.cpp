/*
 * Runs a crystal through a timed slide out, a stay and a slide back. construct sends the set-up,
 * local_construct stores it and schedules the thrust, and tick derives the position from
 * timeInState instead of adding up steps, so it depends only on the state, its time and the stored
 * values. The server alone moves from thrust to hold and from retract to gone; local_onStateChange
 * schedules the retract and, on the server, requests the removal.
 */
#include "game/enemies/CrystalMinion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Skin.h"
#include "game/enemies/CrystalRPCs.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/ResourceLookup.h"
#include "platform/Color.h"

OQA_IMPLEMENT_HASHED_CLASS(CrystalMinion, 0xfe423c0cu, OQA_PARENT(CrystalBase), OQA_LINK_FACTORY(CrystalMinion))

namespace {
// Time in state over a duration, clamped; 0 for a duration of 0.
float progressOf(double timeInState, double duration) {
    if (duration <= 0.0) return 0.0f;
    return static_cast<float>(std::clamp(timeInState / duration, 0.0, 1.0));
}

Vector lerp(const Vector& a, const Vector& b, float f) { return a + (b - a) * f; }
}  // namespace

CrystalMinion::CrystalMinion() {
    bCountedInStatistics = false;
    pointsPerStage = 1;
    points = 1;
    if (Skin* first = findSkinResource(L"crystal:0")) thrustLength = first->size.width;
}

void CrystalMinion::construct(uint32_t argb, const Vector& at, float angle, float newScale, double delay,
                              double thrust, double hold, double retract) {
    // The wire order differs from this parameter order; the handler in CrystalMinionConstructRPC
    // puts the arguments back.
    CrystalMinionConstructRPC::send(this, at, angle, newScale, argb, delay, thrust, hold, retract);
}

void CrystalMinion::local_construct(ReceivedPacket* from, uint32_t argb, Vector at, float angle, float newScale,
                                    double delay, double thrust, double hold, double retract) {
    // Both tests come before any change, so refused values leave the minion as it was.
    if (!acceptFinite(from, {at.x, at.y, at.z, angle, newScale}, L"A crystal minion's anchor, angle or scale")) return;
    if (!acceptTimes(from, {delay, thrust, hold, retract}, L"A crystal minion's delay, thrust, hold or retract time"))
        return;
    CrystalBase::local_construct(from);
    anchor = at;
    thrustAngle = angle;
    thrustScale = newScale;
    thrustTime = thrust;
    holdTime = hold;
    retractTime = retract;
    crystalVisual.color = swapRedBlue(argb);
    gotoState(STATE_THRUST, delay);
}

Vector CrystalMinion::retractedPoint() const {
    // For scale 2, length 100 and angle 0, back is 200, so an anchor at x 500 gives a retracted x
    // of 300.
    const float back = thrustScale * thrustLength;
    return anchor - Vector(std::cos(thrustAngle) * back, std::sin(thrustAngle) * back, 0.0f);
}

void CrystalMinion::tick(double time, double delta) {
    const Vector back = retractedPoint();
    bool bMoves = true;
    Vector at = position;
    if (state == STATE_THRUST) {
        const float t = progressOf(timeInState, thrustTime);
        // Eases out: at half the time the crystal has covered 1 - 0.25 = 0.75 of the way, fast at
        // first and slowing into the anchor.
        at = lerp(back, anchor, 1.0f - (1.0f - t) * (1.0f - t));
        // The exact comparison works because progressOf clamps to 1. Clients rest at the anchor
        // until the server's state arrives.
        if (t == 1.0f) serverOnly([&] { gotoState(STATE_HOLD, 0.0); });
    } else if (state == STATE_HOLD) {
        at = anchor;
    } else if (state == STATE_RETRACT) {
        const float t = progressOf(timeInState, retractTime);
        // Eases in: at half the time only 0.25 of the way back is done.
        at = lerp(anchor, back, t * t);
        if (t == 1.0f) serverOnly([&] { gotoState(STATE_GONE, 0.0); });
    } else {
        bMoves = false;
    }
    if (bMoves) setTransform(nullptr, &at, nullptr, nullptr, nullptr);
    CrystalBase::tick(time, delta);
}

void CrystalMinion::local_onStateChange(ReceivedPacket*) {
    if (state == STATE_HOLD) scheduleState(STATE_RETRACT, holdTime);
    if (state == STATE_GONE) serverOnly([&] { bDestroyRequested = true; });
}

void CrystalMinion::netSerializeState(Packet& packet) {
    EnemyDamageStage::netSerializeState(packet);
    serializeState(packet);
    float ax = anchor.x, ay = anchor.y;
    float angle = thrustAngle, s = thrustScale;
    uint32_t colour = crystalVisual.color;
    double thrust = thrustTime, hold = holdTime, retract = retractTime;
    packet.doHalf(&ax);
    packet.doHalf(&ay);
    packet.doBytes(&angle, sizeof(angle));
    packet.doBytes(&s, sizeof(s));
    packet.doColor(&colour);
    packet.doHalfDouble(&thrust);
    packet.doHalfDouble(&hold);
    packet.doHalfDouble(&retract);
    // The values were read into locals and reach the members only after the tests below, so a
    // malformed packet leaves these members unchanged.
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {ax, ay, angle, s},
                           L"A crystal minion's anchor, angle or scale is not a finite number."))
        return;
    for (double v : {thrust, hold, retract})
        if (!std::isfinite(v) || v < 0.0) {
            packet.setError(L"A crystal minion's thrust, hold or retract time is not a time in seconds.");
            return;
        }
    // z is not sent and becomes 0.
    anchor = Vector(ax, ay, 0.0f);
    thrustAngle = angle;
    thrustScale = s;
    // The writer's colour went through swapRedBlue in local_construct, so it is stored here as it
    // comes.
    crystalVisual.color = colour;
    thrustTime = thrust;
    holdTime = hold;
    retractTime = retract;
}

void CrystalMinion::netPostReplicate() {
    EnemyDamageStage::netPostReplicate();
    setScale(thrustScale);
    const Vector turn(rotation.x, rotation.y, thrustAngle);
    setTransform(nullptr, nullptr, &turn, nullptr, nullptr);
}
