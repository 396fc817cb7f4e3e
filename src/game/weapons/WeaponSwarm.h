#pragma once
// The swarm of homing missiles: weapon type 8. For now it keeps the base's timing and its
// shots make nothing.
#include "game/weapons/Weapon.h"

class WeaponSwarm : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = 8;

    WeaponSwarm() { weaponType = TYPE; }
    ~WeaponSwarm() override = default;
};
