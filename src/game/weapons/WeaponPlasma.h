#pragma once
// The plasma beam, weapon type 5: one beam straight ahead, slower than the
// crazy beam and stronger from level 1.
#include <cstdint>

#include "game/weapons/WeaponContinuous.h"

class WeaponPlasma : public WeaponContinuous {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = WEAPON_PLASMA;

    WeaponPlasma();
    ~WeaponPlasma() override = default;

    // The base's level, then the level's outlet in place of the old one.
    void local_setPowerLevel(int32_t level) override;
};
