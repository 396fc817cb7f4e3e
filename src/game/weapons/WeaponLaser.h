#pragma once
// The laser, which shoots through outlets of its own: weapon type 2. For now it keeps the base's timing and its
// shots make nothing.
#include "game/weapons/Weapon.h"

class WeaponLaser : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = 2;

    WeaponLaser() { weaponType = TYPE; }
    ~WeaponLaser() override = default;
};
