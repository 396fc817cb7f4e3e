#pragma once
// The lightning, weapon type 4: one beam ahead up to level 5, two diverging
// beams from level 6, three from level 20.
#include <cstdint>

#include "game/weapons/WeaponContinuous.h"

class WeaponLightning : public WeaponContinuous {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = WEAPON_LIGHTNING;

    WeaponLightning();
    ~WeaponLightning() override = default;

    // The base's level, then the level's outlets in place of the old ones.
    void local_setPowerLevel(int32_t level) override;
};
