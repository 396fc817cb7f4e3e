#pragma once
// The ion gun: weapon type 0. For now it keeps the base's timing and its
// shots make nothing.
#include "game/weapons/Weapon.h"

class WeaponIon : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = 0;

    WeaponIon() { weaponType = TYPE; }
    ~WeaponIon() override = default;
};
