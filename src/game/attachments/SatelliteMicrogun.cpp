/*
 * Fires fast bullets that weave across the muzzle, and gives clients spinning barrels, a muzzle
 * flash and sparks. The trigger handlers move spinState through its stages, and the tick turns the
 * barrels by it at a pace taken from spinRate. A shot sets the flash strength, which the tick
 * turns into size and opacity as it dies away. The weave depends on barrelShots alone, so that
 * count travels with the state while the spin and the flash stay local.
 */
#include "game/attachments/SatelliteMicrogun.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/BulletSatelliteMicrogun.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(SatelliteMicrogun, hashClassName(L"SatelliteMicrogun"), OQA_PARENT(SatelliteWeapon),
                           OQA_LINK_FACTORY(SatelliteMicrogun))

namespace {
constexpr float BULLET_SPEED = 3000.0f;
// The barrels' seconds per frame when spun up and when spun down.
constexpr float SPUN_UP_RATE = 0.025f;
constexpr float SPUN_DOWN_RATE = 0.1f;
}  // namespace

SatelliteMicrogun::SatelliteMicrogun() {
    satelliteKind = KIND_MICROGUN;
    ammunition = 125;
    spinUpTime = 0.75;
    fireInterval = 0.095;
    minShotGap = 0.1;
    spinRate.setValue(SPUN_UP_RATE);
    flash.setValue(0.0f);
    setUpLooks(L"satelliteMicrogun", L"satelliteMicrogunAmmo");
    muzzleFlash.pSkin = findGameResource<Skin>(L"satelliteMicrogunMuzzle:0");
    muzzleFlash.bSkipVisibility = true;
    muzzleFlash.updateVisuals();
}

float SatelliteMicrogun::weaveOffset(int32_t shots) {
    // Non-negative modulo: a peer's negative count still picks one of the four.
    static constexpr float WEAVE[4] = {-4.0f, 0.0f, 4.0f, 0.0f};
    // A count of -2 gives index 2, an offset of +4, just as a count of 2 does.
    return WEAVE[((shots % 4) + 4) % 4];
}

// --- Shots and trigger ------------------------------------------------------------------

void SatelliteMicrogun::local_fire(const Vector& at, float z, float angle) {
    SatelliteWeapon::local_fire(at, z, angle);
    // Taken once, before the count goes up, so the bullet, the flash and the spark of one shot
    // share the same side.
    const float lateral = weaveOffset(barrelShots);
    PlayerInfo* owner = playerOwner.get();
    const Vector muzzle = at + rotateZ(Vector(10.0f, lateral, 0.0f), angle);
    createInOrder(new BulletSatelliteMicrogun(), playerBulletLayer(),
                  [&](BulletSatelliteMicrogun* b) { b->construct(owner, muzzle, z, angle, BULLET_SPEED); });
    local_setRecoil(-8.0f, 4.0f);
    barrelShots = wrapIncrement(barrelShots);
    clientOnly([&] {
        updateAmmoIndicator();
        // In the satellite's own frame, unlike the muzzle point above; the tick supplies the
        // satellite's transform.
        muzzleFlash.position = Vector(20.0f, lateral, 0.0f);
        muzzleFlash.updateVisuals();
        // Starts between 0.75 and 1.25, so that shots differ in brightness and size, then falls
        // towards 0.
        flash.setValue(0.75f + 0.5f * programRandomFraction());
        flash.setTarget(0.0f);
    });
    presentationOnly([&] {
        // About one shot in ten throws a spark, and only at high detail.
        if (!isHighDetail() || programRandom() % 10 != 0) return;
        OqaBase* layer = lowerEffectsLayer();
        if (!layer) return;
        const Vector from = at + rotateZ(Vector(20.0f, lateral, 0.0f), angle);
        layer->appendChild(new SpriteBurstEmitter(findGameResource<Skin>(L"sparkB:0"), 1, from, z, angle, PI / 4.0f,
                                                  50.0f, 100.0f, 0.5f, 1.0f, 8.0f));
    });
}

void SatelliteMicrogun::local_onTriggerPressed() {
    clientOnly([&] {
        spinState = SPIN_UP;
        spinLoop.play(findSoundResource(L"satelliteMicrogunSpinUp"), position, 1.0f, 1.0f, 0.0);
        spinRate.setTarget(SPUN_UP_RATE);
    });
}

// Let go during spin-up, the barrels halt at once. Let go while firing, the base class sends the
// release first and the stop after it, so local_stopFiring replaces this state with SPIN_DOWN.
// Sending them the other way round would lose the spin-down.
void SatelliteMicrogun::local_onTriggerReleased() {
    clientOnly([&] {
        spinState = SPIN_STILL;
        spinLoop.stop(0.25);
    });
}

void SatelliteMicrogun::local_startFiring() {
    clientOnly([&] {
        fireLoop.play(findSoundResource(L"satelliteMicrogunFireLoop"), position, 1.0f, 1.0f, 0.0);
        spinState = SPIN_FIRING;
    });
}

void SatelliteMicrogun::local_stopFiring() {
    clientOnly([&] {
        spinState = SPIN_DOWN;
        spinRate.setTarget(SPUN_DOWN_RATE);
        fireLoop.stop(0.25);
    });
    playAt(L"satelliteMicrogunSpinDown", position, 0.0f, 0.0f);
}

// --- Tick, drawing, state -----------------------------------------------------------------

void SatelliteMicrogun::tick(double time, double delta) {
    SatelliteWeapon::tick(time, delta);
    clientOnly([&] {
        if (spinState != SPIN_STILL) {
            spinRate.tick(time, delta);
            frameTimer += delta;
            if (frameTimer >= frameTime) {
                frameTimer = 0.0;
                // The pace is taken over only when a frame changes. The small initial frameTime
                // makes the first change come almost at once.
                frameTime = spinRate.value;
                // At least 1, so a peer without body frames doesn't divide by zero.
                const int32_t n = std::max(bodyFrameCount(), 1);
                barrelFrame = ((barrelFrame % n) + 1) % n;
                // The spin-down ends on a frame change, once the slowing has run its full course.
                if (spinState == SPIN_DOWN && spinRate.progress == 1.0f) spinState = SPIN_STILL;
            }
            showBodyFrame(barrelFrame);
        }
        const float v = flash.value;
        if (v > 0.0f) {
            // Opacity is capped but size is not: a strength of 1.25 gives alpha 255 at scale 1.25,
            // and 0.5 gives alpha 127 at scale 0.5.
            const float lit = std::clamp(v, 0.0f, 1.0f);
            muzzleFlash.color = (static_cast<uint32_t>(lit * 255.0f) << 24) | 0x00ffffffu;
            muzzleFlash.scale = Vector(v, v, 1.0f);
            muzzleFlash.postXform = Xform;
            muzzleFlash.updateVisuals();
            // Fades after the strength has been used, so a new flash is shown at its full value
            // first.
            flash.tick(time, delta);
        }
        followSatellite();
    });
}

void SatelliteMicrogun::render() {
    // Drawn first, so the satellite covers the flash's base.
    if (flash.value > 0.0f) muzzleFlash.render();
    Satellite::render();
    ammoIndicator.render();
}

void SatelliteMicrogun::netSerializeState(Packet& packet) {
    SatelliteWeapon::netSerializeState(packet);
    // Lets a peer that takes over this state go on with the weave at the same step.
    packet.doInt(&barrelShots);
}

void SatelliteMicrogun::netPostReplicate() {
    SatelliteWeapon::netPostReplicate();
    updateAmmoIndicator();
}
