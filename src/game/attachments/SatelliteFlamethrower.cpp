/*
 * Fires a stream of flames whose direction sways with a running shot count, and shows it on
 * clients as bursts of fire. The base class decides when to press, start, shoot and stop; the
 * handlers here launch the projectile and switch the sound and flame on and off. The tick then
 * animates the body and throws bursts while the flame is on. Both projectile and burst take their
 * sway from flameShots, which travels with the state so that peers agree on it.
 */
#include "game/attachments/SatelliteFlamethrower.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "game/effects/FlameBurstEmitter.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/BulletFlamethrower.h"

OQA_IMPLEMENT_HASHED_CLASS(SatelliteFlamethrower, hashClassName(L"SatelliteFlamethrower"), OQA_PARENT(SatelliteWeapon),
                           OQA_LINK_FACTORY(SatelliteFlamethrower))

SatelliteFlamethrower::SatelliteFlamethrower() {
    satelliteKind = KIND_FLAMETHROWER;
    ammunition = 100;
    spinUpTime = 0.25;
    // Shots fall on whole ticks: at 60 ticks a second five ticks give 0.083 s, too little, so a
    // flame leaves every sixth tick, or 0.1 s.
    fireInterval = 0.095;
    minShotGap = 0.1;
    burstInterval = isHighDetail() ? 0.025 : 0.05;
    setUpLooks(L"satelliteFlamethrower", L"satelliteFlamethrowerAmmo");
}

// In radians: count 0 gives +0.05 and count 3 about -0.0495. Being a plain function of the count,
// it needs no random numbers shared between peers.
float SatelliteFlamethrower::wobble(int32_t shots) { return 0.05f * std::cos(static_cast<float>(shots)); }

void SatelliteFlamethrower::local_fire(const Vector& at, float z, float angle) {
    SatelliteWeapon::local_fire(at, z, angle);
    PlayerInfo* owner = playerOwner.get();
    // Read before the count goes up, so the first flame uses count 0.
    const float direction = angle + wobble(flameShots);
    createInOrder(new BulletFlamethrower(), playerBulletLayer(),
                  [&](BulletFlamethrower* b) { b->construct(owner, at, z, direction); });
    local_setRecoil(-2.0f, 4.0f);
    flameShots = wrapIncrement(flameShots);
    clientOnly([&] { updateAmmoIndicator(); });
}

// Sounds at the press, ahead of the spin-up; the loop waits for local_startFiring.
void SatelliteFlamethrower::local_onTriggerPressed() { playAt(L"satelliteFlamethrowerFire", position, -0.1f, 0.1f); }

void SatelliteFlamethrower::local_startFiring() {
    clientOnly([&] {
        fireLoop.play(findSoundResource(L"satelliteFlamethrowerFireLoop"), position, 1.0f, 1.0f, 0.0);
        bFlameOn = 1;
    });
}

void SatelliteFlamethrower::local_stopFiring() {
    clientOnly([&] {
        bFlameOn = 0;
        fireLoop.stop(0.5);
    });
}

void SatelliteFlamethrower::tick(double time, double delta) {
    SatelliteWeapon::tick(time, delta);
    clientOnly([&] {
        if (bFlameOn) {
            frameTimer += delta;
            if (frameTimer >= frameTime) {
                frameTimer = 0.0;
                const int32_t n = bodyFrameCount();
                // Wraps round: with 4 frames, index 3 goes to 0. The inner modulo brings an index
                // beyond the frame count back in range, and no frames gives 0 instead of a
                // division by zero.
                frameIndex = n > 0 ? ((frameIndex % n) + 1) % n : 0;
                showBodyFrame(frameIndex);
            }
            burstTimer += delta;
            if (burstTimer >= burstInterval) {
                burstTimer = 0.0;
                presentationOnly([&] {
                    OqaBase* layer = lowerEffectsLayer();
                    // Leaves just this block, so followSatellite below still runs.
                    if (!layer) return;
                    const Vector nozzle = position + rotateZ(Vector(20.0f, 0.0f, 0.0f), heading);
                    layer->appendChild(new FlameBurstEmitter(1, nozzle, position.z, 300.0f, 350.0f,
                                                             heading + wobble(flameShots), PI / 32.0f, 1.0, 1.5, 0.75f,
                                                             1.25f));
                });
            }
        }
        // Runs with the flame off too, since the indicator has to move with the satellite at all
        // times.
        followSatellite();
    });
}

void SatelliteFlamethrower::render() {
    Satellite::render();
    ammoIndicator.render();
}

void SatelliteFlamethrower::netSerializeState(Packet& packet) {
    SatelliteWeapon::netSerializeState(packet);
    packet.doInt(&flameShots);
}

void SatelliteFlamethrower::netPostReplicate() {
    SatelliteWeapon::netPostReplicate();
    // The indicator's frame is derived from roundsFired, so it is worked out again once the new
    // state is in.
    updateAmmoIndicator();
}
