/*
 * Traces a closed figure with three swings in x for every two in y, around the place where the
 * command began. Construction stores the shape, begin resets phase and amplitude, and each step
 * advances both before computing the point. The heading stays at the start angle.
 */
#include "game/navigation/NavLissajous.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/gfx/MathConstants.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavLissajousRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(NavLissajous, 0x5134f380, OQA_PARENT(NavCommand), OQA_LINK_FACTORY(NavLissajous))

namespace {
// Taken as single-precision constants, as the figure has always used them.
}  // namespace

void NavLissajous::netSerializeState(Packet& packet) {
    NavCommand::netSerializeState(packet);
    packet.doHalfVector2(&centre.x);
    packet.doHalf(&figureSize);
    packet.doHalf(&figureSpeed);
    figureAmplitude.serialize(packet);
    packet.doHalf(&startPhase);
    packet.doHalf(&figurePhase);
}

void NavLissajous::step(double time, double delta) {
    figureAmplitude.tick(time, delta);
    const float sum = static_cast<float>(double(figurePhase) + double(figureSpeed) * delta);
    float phase = std::fmod(sum, 1.0f);
    // fmod keeps the sign, so a negative speed needs this to stay within one cycle: -0.3 becomes
    // 0.7.
    if (sum < 0.0f) phase += 1.0f;
    figurePhase = phase;
    // The quarter-cycle shift makes phase 0 fall on the centre: cos(-1.5 PI) and sin(-PI) are both
    // 0, so a start phase of 0 begins without a jump.
    const double p = double(figurePhase) - 0.25;
    const double s = double(figureSize) * double(figureAmplitude.value);
    targetPosition.x = static_cast<float>(double(centre.x) + s * std::cos(double(SIX_PI) * p));
    targetPosition.y = static_cast<float>(double(centre.y) + s * std::sin(double(FOUR_PI) * p));
    targetPosition.z = centre.z;
}

void NavLissajous::local_begin(ReceivedPacket*, Enemy*, Vector startPosition, float startAngle) {
    centre = startPosition;
    targetAngle = startAngle;
    figurePhase = startPhase;
    figureAmplitude.setValue(1.0f);
    figureAmplitude.setTarget(0.0f);
}

void NavLissajous::local_construct(float size, float speed, float decayRate, float phase) {
    figureSize = size;
    figureSpeed = speed;
    startPhase = phase;
    figureAmplitude.speed = decayRate;
    // The duration matches the time the amplitude needs to fall from 1 to 0: a decay rate of 0.25
    // gives 4 seconds. A rate of 0 would divide by zero, so no duration is sent.
    if (decayRate != 0.0f) NavSetDurationRPC::send(this, 1.0 / double(decayRate));
}
