/*
 * Computes a pollen seed's place and size afresh in each tick from its age and the values fixed at
 * launch, so the path gathers no rounding error. local_construct sets those values,
 * netSerializeState carries them with the age, and a peer that reads them continues on the same
 * path. Only the spin builds up from frame to frame and stays local.
 */
#include "game/projectiles/BulletPollen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/net/NetRandom.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/projectiles/BulletPollenRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletPollen, hashClassName(L"BulletPollen"), OQA_PARENT(Bullet),
                           OQA_LINK_FACTORY(BulletPollen))

namespace {
// Units of sideways sway at full size, and of sinking per second.
constexpr double SWAY_WIDTH = 16.0;
constexpr double SINK_RATE = 64.0;
}  // namespace

BulletPollen::BulletPollen() {
    if (OQA && OQA->pResourceManager) pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"bulletPollen:0", true));
    collisionSensitivity = 0.25f;
    rotation.z = programRandomFraction() * TWO_PI;
    // For a fraction from 0 to 1 this runs from -HALF_PI to HALF_PI, so a seed may turn either
    // way.
    spinRate = programRandomFraction() * PI - HALF_PI;
    updateVisuals();
}

void BulletPollen::construct(const Vector& where, float, float angle, float distance) {
    BulletPollenConstructRPC::send(this, Vector(where.x, where.y, 0.0f), angle, distance);
}

void BulletPollen::local_construct(ReceivedPacket* from, Vector where, float angle, float distance) {
    if (!acceptFinite(from, {where.x, where.y, where.z, angle, distance},
                      L"A pollen seed's position, angle or distance"))
        return;
    startPoint = where;
    // From (50, 200) with angle 0 and distance 100 the end is (150, 200); the sinking is added
    // only in tick.
    endPoint = Vector(where.x + std::cos(angle) * distance, where.y + std::sin(angle) * distance, where.z);
    growTime = 1.0;
    // Every peer draws the same sway.
    PlayField* field = playField();
    NetRandom* shared = field ? field->getSharedRandom() : nullptr;
    // Without the shared generator a new seed keeps frequency and phase 0. The cosine is then 1,
    // and the sway becomes a steady shift of up to 16 units.
    if (!shared) return;
    // Frequency first, then phase: peers must draw in the same order to get the same sway.
    swayFrequency = 2.0 + static_cast<double>(shared->getF(2.0f));
    swayPhase = static_cast<double>(shared->getF(TWO_PI));
}

void BulletPollen::netSerializeState(Packet& packet) {
    Bullet::netSerializeState(packet);
    Vector start = startPoint;
    Vector end = endPoint;
    // The packet works on copies, so a failed read or a non-finite number leaves the seed's own
    // path values as they were.
    double values[4] = {growTime, swayFrequency, swayPhase, age};
    packet.doHalfVector2(&start.x);
    packet.doHalfVector2(&end.x);
    for (double& v : values) packet.doHalfDouble(&v);
    // A writer is done here, and after a read error the copies must not be used.
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {start.x, start.y, end.x, end.y},
                           L"A pollen seed's start or end point is not a finite number."))
        return;
    if (!acceptFiniteState(packet, {values[0], values[1], values[2], values[3]},
                           L"A pollen seed's grow time, sway or age is not a finite number."))
        return;
    startPoint = Vector(start.x, start.y, 0.0f);
    endPoint = Vector(end.x, end.y, 0.0f);
    growTime = values[0];
    swayFrequency = values[1];
    swayPhase = values[2];
    age = values[3];
}

void BulletPollen::tick(double, double delta) {
    age += delta;
    rotation.z += spinRate * static_cast<float>(delta);
    // Eased out over one second, whatever the grow time.
    const double t = std::clamp(age, 0.0, 1.0);
    // At age 0.5 this gives 0.75: three quarters of the way in half the time.
    const double eased = 1.0 - (1.0 - t) * (1.0 - t);
    // The test avoids dividing by a zero grow time, which a seed has before its launch values
    // arrive; its size is then 0.
    const double k = growTime > 0.0 ? std::clamp(age / growTime, 0.0, 1.0) : 0.0;
    const double sway = SWAY_WIDTH * std::cos(swayFrequency * age + swayPhase) * k;
    // Sinking uses the raw age, so it goes on after the ease has ended: at age 2 the seed is 128
    // units below its end point.
    position = Vector(static_cast<float>(startPoint.x + (endPoint.x - startPoint.x) * eased + sway),
                      static_cast<float>(startPoint.y + (endPoint.y - startPoint.y) * eased - SINK_RATE * age),
                      static_cast<float>(startPoint.z + (endPoint.z - startPoint.z) * eased));
    const float size = static_cast<float>(k);
    scale = Vector(size, size, 1.0f);
    updateVisuals();
    serverOnly([&] {
        if (!isVisible()) bDestroyRequested = true;
        // Only a grown seed hurts.
        if (age <= growTime) return;
        // The sensitivity of 0.25 shrinks the reach: a bounds radius of 20 hits within 5.
        if (CollisionCircle* hit = firstPlayerCircleHit(playField(), position, boundsRadius * collisionSensitivity)) {
            collide(hit);
            bDestroyRequested = true;
        }
    });
}
