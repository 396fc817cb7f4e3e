#pragma once
// The gatling: weapon type 3. For now it keeps the base's timing and its
// shots make nothing.
#include "game/weapons/Weapon.h"

class WeaponGatling : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = 3;

    WeaponGatling() { weaponType = TYPE; }
    ~WeaponGatling() override = default;
};
