/*
 * Turns the target angle at a constant rate while the position stays where the command began.
 * Peers each advance their own angle, and the server sends its value at intervals so that
 * differences do not build up.
 */
#include "game/navigation/NavSpin.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavSpinRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(NavSpin, 0x459503f4, OQA_PARENT(NavCommand), OQA_LINK_FACTORY(NavSpin))

namespace {
// Network ticks between two corrections of the clients' angle.
constexpr int32_t CORRECTION_TICKS = 100;
}  // namespace

void NavSpin::netSerializeState(Packet& packet) {
    NavCommand::netSerializeState(packet);
    packet.doHalf(&turnRate);
}

void NavSpin::step(double, double delta) {
    float angle = static_cast<float>(double(targetAngle) + double(turnRate) * delta);
    // The sign is taken before fmod, which keeps it; an angle of -0.5 becomes about 5.78.
    const bool bNegative = angle < 0.0f;
    angle = std::fmod(angle, TWO_PI);
    if (bNegative) angle += TWO_PI;
    targetAngle = angle;
    serverOnly([this] {
        NetRole* role = NetRole::getCurrent();
        // Sends only in a step with a network tick whose count is a multiple of 100, and only if a
        // role exists.
        if (role && role->bNetTick && role->netTickCount % CORRECTION_TICKS == 0)
            NavSpinSetAngleRPC::send(this, targetAngle);
    });
}

void NavSpin::local_begin(ReceivedPacket*, Enemy*, Vector startPosition, float startAngle) {
    targetPosition = startPosition;
    targetAngle = startAngle;
}

void NavSpin::local_construct(float rate) { turnRate = rate; }

// The next step carries on turning from the received angle.
void NavSpin::local_setAngle(float angle) { targetAngle = angle; }
