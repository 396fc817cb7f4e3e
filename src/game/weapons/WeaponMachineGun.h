#pragma once
// The machine gun: weapon type 7. For now it keeps the base's timing and its
// shots make nothing.
#include "game/weapons/Weapon.h"

class WeaponMachineGun : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = 7;

    WeaponMachineGun() { weaponType = TYPE; }
    ~WeaponMachineGun() override = default;
};
