#pragma once
// The ion gun, weapon type 0: every shot a fixed forward fan of ion shots,
// one at level 0 up to seven from level 20, the side pairs set back and
// splayed outward, heavier shots from level 4 on and only heavy ones from
// 10. The pattern depends on the level alone: no state, no random number.
#include <cstdint>

#include "game/weapons/Weapon.h"

class WeaponIon : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = WEAPON_ION;

    WeaponIon() {
        weaponType = TYPE;
        fireInterval = 0.25;
        heatPerShot = 0.125f;
    }
    ~WeaponIon() override = default;

    // The level's shots, the recoil and the sound, on every peer.
    void local_fire(const Vector& position, float angle) override;
};
