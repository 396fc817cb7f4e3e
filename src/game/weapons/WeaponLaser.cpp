/*
 * Keeps a set of outlet children matching the power level and shoots through them, so the rays
 * come from lasting objects and not from bullets made per shot. local_setPowerLevel must have
 * built the outlets before fire can produce a ray; fire then sends the shot record, triggers the
 * live outlets and kicks the ship. local_fire adds nothing but the sound.
 */
#include "game/weapons/WeaponLaser.h"

#include "engine/gfx/MathConstants.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayerShip.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/OutletLaser.h"
#include "game/projectiles/OutletLaser1.h"
#include "game/projectiles/OutletLaser2.h"
#include "game/projectiles/OutletLaser3.h"
#include "game/weapons/WeaponLaserRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponLaser, 0xd14f0981u, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponLaser))

namespace {

// The five places in the ship's frame (x forwards, y to its left).
struct LaserPlace {
    float x, y, angleOffset;
};
// Indexed by LaserPlaceIndex, so both must keep the same order. The offsets splay the inner pair
// by about 1.4 degrees a side and the outer pair by about 2.8.
constexpr LaserPlace LASER_PLACES[] = {
    {12.0f, 0.0f, 0.0f},
    {5.0f, -10.0f, -PI / 128.0f},
    {5.0f, 10.0f, PI / 128.0f},
    {-10.0f, -20.0f, -PI / 64.0f},
    {-10.0f, 20.0f, PI / 64.0f},
};
enum LaserPlaceIndex { LASER_CENTRE, LASER_INNER_NEG, LASER_INNER_POS, LASER_OUTER_NEG, LASER_OUTER_POS };

// Levels 0 to 9, then 10 to 19, then 20 and up.
const WeaponLaser::Row LASER_ROWS[] = {
    {1, {{LASER_CENTRE, 0}}},
    {1, {{LASER_CENTRE, 1}}},
    {1, {{LASER_CENTRE, 2}}},
    {1, {{LASER_CENTRE, 3}}},
    {3, {{LASER_INNER_NEG, 0}, {LASER_INNER_POS, 0}, {LASER_CENTRE, 3}}},
    {3, {{LASER_INNER_NEG, 1}, {LASER_INNER_POS, 1}, {LASER_CENTRE, 3}}},
    {3, {{LASER_INNER_NEG, 2}, {LASER_INNER_POS, 2}, {LASER_CENTRE, 3}}},
    {3, {{LASER_INNER_NEG, 3}, {LASER_INNER_POS, 3}, {LASER_CENTRE, 3}}},
    {5, {{LASER_OUTER_NEG, 0}, {LASER_OUTER_POS, 0}, {LASER_INNER_NEG, 3}, {LASER_INNER_POS, 3}, {LASER_CENTRE, 3}}},
    {5, {{LASER_OUTER_NEG, 1}, {LASER_OUTER_POS, 1}, {LASER_INNER_NEG, 3}, {LASER_INNER_POS, 3}, {LASER_CENTRE, 3}}},
    {5, {{LASER_OUTER_NEG, 2}, {LASER_OUTER_POS, 2}, {LASER_INNER_NEG, 3}, {LASER_INNER_POS, 3}, {LASER_CENTRE, 3}}},
    {5, {{LASER_OUTER_NEG, 3}, {LASER_OUTER_POS, 3}, {LASER_INNER_NEG, 3}, {LASER_INNER_POS, 3}, {LASER_CENTRE, 3}}},
};

// Returns the base type so that one construct call serves all kinds; any kind outside 0 to 2
// becomes the strongest, OutletLaser3.
OutletLaser* newLaserOutlet(int kind) {
    switch (kind) {
        case 0: return new OutletLaser();
        case 1: return new OutletLaser1();
        case 2: return new OutletLaser2();
        default: return new OutletLaser3();
    }
}

}  // namespace

WeaponLaser::WeaponLaser() {
    weaponType = TYPE;
    fireInterval = 0.35;
    heatPerShot = 0.175f;
}

// Expects a level of 0 or more; local_setPowerLevel returns before calling it for a negative one.
// Level 9 gives five outlets: the outer pair of kind 1, the inner pair and the centre of kind 3.
const WeaponLaser::Row& WeaponLaser::rowFor(int32_t level) {
    return LASER_ROWS[levelRow(level)];
}

void WeaponLaser::local_setPowerLevel(int32_t level) {
    Weapon::local_setPowerLevel(level);
    // The old outlets go, last first.
    deleteChildren();
    // Comes after the deletion, so a negative level leaves the weapon without outlets and fire
    // without rays.
    if (powerLevel < 0) return;
    const Row& row = rowFor(powerLevel);
    for (int i = 0; i < row.count; ++i) {
        const LaserPlace& place = LASER_PLACES[row.outlets[i].place];
        createInOrder<OutletLaser>(newLaserOutlet(row.outlets[i].kind), this, [&](OutletLaser* outlet) {
            // The place is passed in the ship's frame, not rotated by a heading, since the outlet
            // is a child of this weapon.
            outlet->construct(ownerInfo(), Vector(place.x, place.y, 0.0f), 0.0f, place.angleOffset);
        });
    }
}

void WeaponLaser::fire() {
    // The fire record: the clients hear the shot.
    Weapon::fire();
    // Without a ship the record has already gone out, but there is no ray and no recoil.
    PlayerShip* ship = ownerShip();
    if (!ship) return;
    forEachLive<OutletLaser>([](OutletLaser* outlet) { outlet->server_onFire(); });
    // One kick a shot, whatever the number of rays.
    ship->sendRecoil(-8.0f, 4.0f);
}

// The heading is unnamed because the sound needs only a place.
void WeaponLaser::local_fire(const Vector& position, float) {
    presentationOnly([&] {
        const float pitch = levelPitchOffset(powerLevel);
        if (Sound* sound = findSoundResource(L"laserWeaponSound")) playSoundAt(sound, position, pitch, pitch);
    });
}
