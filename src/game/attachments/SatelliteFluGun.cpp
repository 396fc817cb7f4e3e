/*
 * Launches single glops from a point ahead of the satellite and pumps the body while the trigger
 * run lasts. The base class times the shots and calls the handlers; starting and stopping only
 * switch the loop sound and the looping of the phase. The tick turns that phase into a body frame,
 * so the animation runs on its own clock, not on the shots.
 */
#include "game/attachments/SatelliteFluGun.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rpc/RPC.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/BulletFluGlop.h"

OQA_IMPLEMENT_HASHED_CLASS(SatelliteFluGun, hashClassName(L"SatelliteFluGun"), OQA_PARENT(SatelliteWeapon),
                           OQA_LINK_FACTORY(SatelliteFluGun))

namespace {
constexpr float GLOP_SPEED = 256.0f;
}  // namespace

SatelliteFluGun::SatelliteFluGun() {
    satelliteKind = KIND_FLU_GUN;
    ammunition = 15;
    // With no spin-up the first glop leaves in the tick of the press. Holding then waits
    // fireInterval, while a fresh press needs only minShotGap.
    spinUpTime = 0.0;
    fireInterval = 1.0;
    minShotGap = 0.35;
    setUpLooks(L"satelliteFlugun", L"satelliteFlugunAmmo");
}

// Folds the phase at 0.5: with 8 frames, phase 0.25 gives frame 4, 0.5 gives 8, clamped to 7, and
// 0.75 gives 4 again.
int32_t SatelliteFluGun::pumpFrame(float phase, int32_t frames) {
    if (frames <= 0) return 0;
    const float folded = phase < 0.5f ? phase : 1.0f - phase;
    return std::clamp(static_cast<int32_t>(folded * 2.0f * static_cast<float>(frames)), 0, frames - 1);
}

void SatelliteFluGun::local_fire(const Vector& at, float z, float angle) {
    SatelliteWeapon::local_fire(at, z, angle);
    PlayerInfo* owner = playerOwner.get();
    const Vector muzzle = at + rotateZ(Vector(20.0f, 0.0f, 0.0f), angle);
    createInOrder(new BulletFluGlop(), playerBulletLayer(),
                  [&](BulletFluGlop* b) { b->construct(owner, muzzle, z, angle, GLOP_SPEED); });
    local_setRecoil(-8.0f, 2.0f);
    clientOnly([&] { updateAmmoIndicator(); });
    playAt(L"satelliteFluGunFire", at, -0.25f, 0.25f);
}

void SatelliteFluGun::local_startFiring() {
    clientOnly([&] {
        fireLoop.play(findSoundResource(L"satelliteFluGunFireLoop"), position, 1.0f, 1.0f, 0.0);
        bAnimLooping = 1;
    });
}

void SatelliteFluGun::local_stopFiring() {
    clientOnly([&] {
        bAnimLooping = 0;
        fireLoop.stop(0.25);
    });
}

void SatelliteFluGun::tick(double time, double delta) {
    SatelliteWeapon::tick(time, delta);
    clientOnly([&] {
        const float next = animPhase + static_cast<float>(delta);
        // Once firing stops the phase runs on to 1 and stays there, so a pump under way finishes
        // and the body rests on frame 0.
        animPhase = bAnimLooping ? std::fmod(next, 1.0f) : std::min(next, 1.0f);
        showBodyFrame(pumpFrame(animPhase, bodyFrameCount()));
        followSatellite();
    });
}

void SatelliteFluGun::render() {
    Satellite::render();
    ammoIndicator.render();
}

void SatelliteFluGun::netPostReplicate() {
    SatelliteWeapon::netPostReplicate();
    updateAmmoIndicator();
}
