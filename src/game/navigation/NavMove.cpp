/*
 * Keeps the progress shared by moves from a start to an end. A concrete move gets its rate from
 * rateForLength at begin, step advances and clamps progress, and easedProgress turns it into a
 * share of the way. Easing changes the place but not the moment of finishing, which depends on raw
 * progress.
 */
#include "game/navigation/NavMove.h"

#include <cmath>
#include <limits>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/gfx/Interpolation.h"
#include "fx/InterpolatedValue.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavMoveRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(NavMove, 0xbc40355d, OQA_PARENT(NavCommand), OQA_LINK_FACTORY(NavMove))

void NavMove::netSerializeState(Packet& packet) {
    NavCommand::netSerializeState(packet);
    packet.doBool(&bTimeBased);
    packet.doHalf(&speed);
    packet.doHalf(&progressRate);
    packet.doHalf(&progress);
    serializeCurve(packet, &curveEasing);
}

void NavMove::step(double, double delta) {
    // A frame of no time adds nothing, even at an unbounded rate.
    if (delta != 0.0) progress = static_cast<float>(double(progress) + double(progressRate) * delta);
    if (progress >= 1.0f) bFinished = true;
    // A negative rate ends up held at 0, where the move does not finish.
    if (progress < 0.0f) progress = 0.0f;
    if (progress > 1.0f) progress = 1.0f;
}

void NavMove::local_begin(ReceivedPacket*, Enemy*, Vector, float) { progress = 0.0f; }

void NavMove::local_construct(ReceivedPacket*, bool bTimeBased_, float speed_) {
    speed = speed_;
    bTimeBased = bTimeBased_;
}

void NavMove::local_setCurveEasing(ReceivedPacket* from, int32_t kind) {
    if (!acceptCurve(from, kind)) return;
    curveEasing = kind;
}

// A time-based speed of 0.5 takes 2 seconds over any length; otherwise speed 200 over length 400
// gives the same rate of 0.5.
float NavMove::rateForLength(double length) const { return bTimeBased ? speed : rateOver(speed, length); }

float NavMove::rateOver(float speed, double length) {
    // Has to precede the length test, which would turn speed 0 over a zero length into negative
    // infinity.
    if (speed == 0.0f) return 0.0f;
    // Infinite: a zero-length way is done at the first step with dt > 0,
    // and a step of dt 0 adds nothing (the step guards the product).
    if (!(length > 0.0)) return speed > 0.0f ? std::numeric_limits<float>::infinity()
                                             : -std::numeric_limits<float>::infinity();
    return static_cast<float>(double(speed) / length);
}

float NavMove::easedProgress() const { return InterpolatedValue::interpolate(curveEasing, 0.0f, 1.0f, progress); }
