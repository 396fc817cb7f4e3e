#pragma once
// The fork gun: weapon type 6. For now it keeps the base's timing and its
// shots make nothing.
#include "game/weapons/Weapon.h"

class WeaponFork : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = 6;

    WeaponFork() { weaponType = TYPE; }
    ~WeaponFork() override = default;
};
