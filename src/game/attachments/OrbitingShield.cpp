#include "game/attachments/OrbitingShield.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "engine/core/rpc/RPC.h"
#include "game/framework/PlayerShip.h"

namespace {

// The server corrects the clients' angle every this many network ticks.
constexpr int32_t SHIELD_ANGLE_TICKS = 100;

}  // namespace

float OrbitingShield::advanceOrbitAngle(float angle, float speed, double delta) {
    float a = std::fmod(static_cast<float>(angle + speed * delta), TWO_PI);
    if (a < 0.0f) a += TWO_PI;
    // A tiny negative remainder rounds up to a whole turn.
    if (a >= TWO_PI) a = 0.0f;
    return a;
}

void OrbitingShield::constructOrbit(PlayerInfo* owner, float radius, float speed, float offset) {
    local_setPlayerOwner(owner);
    angularSpeed = speed;
    angleOffset = offset;
    orbitRadius = radius;
}

void OrbitingShield::tick(double time, double delta) {
    GameObject::tick(time, delta);

    // The orbit around the ship; without one the shield keeps its place.
    orbitAngle = advanceOrbitAngle(orbitAngle, angularSpeed, delta);
    const float a = orbitAngle + angleOffset;
    PlayerInfo* owner = playerOwner.get();
    if (PlayerShip* ship = owner ? owner->getShip() : nullptr) {
        position = ship->position + Vector(std::cos(a), std::sin(a), 0.0f) * orbitRadius;
        position.z = ship->position.z;
        rotation.z = a + facingOffset();
        updateVisuals();
    }

    serverOnly([&] {
        NetRole* role = NetRole::getCurrent();
        if (!role) return;
        // The clients' angle, now and then.
        if (role->bNetTick && role->netTickCount % SHIELD_ANGLE_TICKS == 0) sendOrbitAngle();
        // An enemy touched: local_onCrash.
        checkCrashCollisions();
    });
}

void OrbitingShield::netSerializeState(Packet& packet) {
    GameObject::netSerializeState(packet);
    packet.doHalf(&angularSpeed);
    packet.doHalf(&orbitAngle);
    packet.doHalf(&angleOffset);
    packet.doHalf(&orbitRadius);
}

void OrbitingShield::netPostReplicate() {
    if (PlayField* pf = playField()) registerCollisionCircles(pf->getPlayerCircles());
}

void OrbitingShield::local_onCrash(ReceivedPacket*, CollisionCircle*, CollisionCircle*) {
    serverOnly([&] { bDestroyRequested = true; });
}
