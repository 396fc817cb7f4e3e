#pragma once
// The crazy beam, weapon type 9: one beam straight ahead whose damage and
// width grow with the power level.
#include <cstdint>

#include "game/weapons/WeaponContinuous.h"

class WeaponCrazy : public WeaponContinuous {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = WEAPON_CRAZY;

    WeaponCrazy();
    ~WeaponCrazy() override = default;

    // The base's level, then the level's outlet in place of the old one.
    void local_setPowerLevel(int32_t level) override;
};
