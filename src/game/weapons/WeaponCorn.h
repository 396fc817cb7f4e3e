#pragma once
// The corn gun: weapon type 12. For now it keeps the base's timing and its
// shots make nothing.
#include "game/weapons/Weapon.h"

class WeaponCorn : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = 12;

    WeaponCorn() { weaponType = TYPE; }
    ~WeaponCorn() override = default;
};
