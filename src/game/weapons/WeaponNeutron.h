#pragma once
// The neutron gun: weapon type 1. For now it keeps the base's timing and its
// shots make nothing.
#include "game/weapons/Weapon.h"

class WeaponNeutron : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = 1;

    WeaponNeutron() { weaponType = TYPE; }
    ~WeaponNeutron() override = default;
};
