#pragma once
// The laser, weapon type 2: it shoots through laser outlets, its children,
// rebuilt at every power level: one to five rays, a centre one, an inner
// pair from level 4 and an outer pair from level 8, each new pair starting
// with the weakest outlet kind and moving up a kind a level. Each shot is
// the fire record (the clients hear it, pitched by the level), then every
// outlet's server shot, then the ship's recoil.
#include <cstdint>

#include "game/weapons/Weapon.h"

class WeaponLaser : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = WEAPON_LASER;

    WeaponLaser();
    ~WeaponLaser() override = default;

    // Server: the fire record, every live outlet's ray, the recoil.
    void fire() override;
    // Clients hear the shot at the level's pitch.
    void local_fire(const Vector& position, float angle) override;
    // The base's level, then the level's outlets in place of the old ones
    // (also at an unchanged level); none below 0.
    void local_setPowerLevel(int32_t level) override;

    // The outlet kinds a level builds, in creation order: each is a place
    // (0 centre, 1 and 2 the inner pair, 3 and 4 the outer pair, negative
    // side first) and a kind 0 to 3 (OutletLaser to OutletLaser3).
    struct Outlet {
        int place;
        int kind;
    };
    struct Row {
        int count;
        Outlet outlets[5];
    };
    static const Row& rowFor(int32_t level);
};
