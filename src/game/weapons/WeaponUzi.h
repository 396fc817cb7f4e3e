#pragma once
// The uzi: weapon type 11. For now it keeps the base's timing and its
// shots make nothing.
#include "game/weapons/Weapon.h"

class WeaponUzi : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = 11;

    WeaponUzi() { weaponType = TYPE; }
    ~WeaponUzi() override = default;
};
