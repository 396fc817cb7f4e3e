#pragma once
// The neutron gun, weapon type 1: every shot one to five neutron shots of
// three sizes flying side by side along the heading, placed and sized by the
// power level. No state, no random number.
#include <cstdint>

#include "game/weapons/Weapon.h"

class WeaponNeutron : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = WEAPON_NEUTRON;

    WeaponNeutron() {
        weaponType = TYPE;
        fireInterval = 0.35;
        heatPerShot = 0.15f;
    }
    ~WeaponNeutron() override = default;

    // The level's shots, the recoil and the sound, on every peer.
    void local_fire(const Vector& position, float angle) override;
};
