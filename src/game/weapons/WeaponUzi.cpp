/*
 * Holds a set of ray outlets as children and splits each shot into a firing half and a
 * presentation half. A level change replaces the outlets; fire passes the shot to Weapon, then
 * triggers the live outlets and the recoil. The presentation half plays the sound and lights
 * flashValue, which tick fades and render reads.
 */
#include "game/weapons/WeaponUzi.h"

#include <algorithm>

#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "fx/ParticleThrow.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayerShip.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/OutletUzi.h"
#include "game/weapons/WeaponUziRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponUzi, 0x046c9b02u, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponUzi))

WeaponUzi::WeaponUzi() {
    weaponType = TYPE;
    fireInterval = 0.095;
    firstShotDelay = 0.0475;
    heatPerShot = 0.04f;
    // No data set in a bare engine: no flash picture.
    if (OQA && OQA->pResourceManager) flashSprite.pSkin = findEffectSkin(L"bulletUzi:1");
    flashSprite.position = Vector(15.0f, 0.0f, 0.0f);
    flashSprite.updateVisuals();
}

// Two outlets at levels 0 and 1, then one more every second level: level 5 gives 5 / 2 + 2 = 4,
// and level 10 reaches the cap of 7. Level 20 jumps to 9. The negative test has to come first,
// because -1 / 2 + 2 would give 2.
int32_t WeaponUzi::outletCount(int32_t level) {
    if (level < 0) return 0;
    if (level >= 20) return 9;
    return std::min(level / 2 + 2, 7);
}

// In radians: a fraction of 0 gives a quarter turn, a fraction of 1 about 0.196, or 11.25 degrees.
float WeaponUzi::spreadFor(int32_t level) { return HALF_PI - 1.37444687f * levelFraction(level); }

void WeaponUzi::local_setPowerLevel(int32_t level) {
    Weapon::local_setPowerLevel(level);
    // The old outlets go, last first.
    deleteChildren();
    // Count and spread come from powerLevel, not from the argument, so the base call above must
    // run before them.
    const int32_t n = outletCount(powerLevel);
    const float spread = spreadFor(powerLevel);
    for (int32_t i = 0; i < n; ++i) {
        createInOrder<OutletUzi>(new OutletUzi(), this, [&](OutletUzi* outlet) {
            outlet->construct(ownerInfo(), Vector(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, spread);
        });
    }
}

void WeaponUzi::fire() {
    // The fire record: the clients hear and see the shot.
    Weapon::fire();
    // Without a ship the record has already gone out, but no outlet fires and there is no recoil.
    if (!ownerShip()) return;
    forEachLive<OutletUzi>([](OutletUzi* outlet) { outlet->server_onFire(); });
    kickBack(-32.0f, 1.0f);
}

void WeaponUzi::local_fire(const Vector& position, float) {
    presentationOnly([&] {
        // Pitch 0.5 at level 0 up to 1.0 from level 10.
        const float pitch = 0.5f * levelFraction(powerLevel) - 0.5f;
        if (Sound* sound = findSoundResource(L"uziWeaponSound")) playSoundAt(sound, position, pitch, pitch);
        flashValue.setValue(1.0f);
        flashValue.setTarget(0.0f);
    });
}

void WeaponUzi::tick(double time, double delta) {
    Weapon::tick(time, delta);
    presentationOnly([&] {
        // A dark flash needs no update, as render skips it too. The value is eased only at the
        // end, so the first tick after a shot still uses the full 1.
        if (flashValue.value <= 0.0f) return;
        const float f = flashValue.value;
        const uint32_t alpha = static_cast<uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f);
        // The low 24 bits keep the colour and the top byte takes the alpha: f = 0.5 gives 127, or
        // 0x7f. The clamp keeps alpha within eight bits, since a larger number would lose its high
        // bits in the shift.
        flashSprite.color = (flashSprite.color & 0x00ffffffu) | (alpha << 24);
        flashSprite.scale.x = f;
        flashSprite.scale.y = f;
        // At (15, 0, 0) of the ship's frame.
        if (PlayerShip* ship = ownerShip()) flashSprite.postXform = ship->Xform;
        flashSprite.updateVisuals();
        flashValue.tick(time, delta);
    });
}

void WeaponUzi::render() {
    GameObject::render();
    if (flashValue.value > 0.0f) flashSprite.render();
}
