#pragma once
// The uzi, weapon type 11: a rapid gun that shoots rays through uzi outlets
// at the ship's centre, its children, rebuilt at every power level: more
// outlets and a narrower scatter as the level grows. The clients hear each
// shot and see a short muzzle flash drawn by the weapon.
#include <cstdint>

#include "engine/gfx/Renderable.h"
#include "fx/InterpolatedValue.h"
#include "game/weapons/Weapon.h"

class WeaponUzi : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = WEAPON_UZI;

    // The muzzle flash, drawn in the ship's frame while flashValue is above 0.
    Renderable flashSprite;
    // 1 at a shot, eased to 0 within 0.1 s.
    InterpolatedValue flashValue{2, true, false, 10.0f};

    WeaponUzi();
    ~WeaponUzi() override = default;

    // The base tick, then on presenting peers the flash follows the ship and fades.
    void tick(double time, double delta) override;
    // The weapon and its outlets, then the flash while it is lit.
    void render() override;
    // Server: the fire record, every live outlet's ray, the recoil.
    void fire() override;
    // Clients: the shot's sound pitched by the level, and the flash lit.
    void local_fire(const Vector& position, float angle) override;
    // The base's level, then the level's outlets in place of the old ones.
    void local_setPowerLevel(int32_t level) override;

    // The outlets of a level (none below 0) and their scatter.
    static int32_t outletCount(int32_t level);
    static float spreadFor(int32_t level);
};
