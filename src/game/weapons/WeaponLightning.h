#pragma once
// The lightning beam: weapon type 4. For now it keeps the base's timing and its
// shots make nothing.
#include "game/weapons/WeaponContinuous.h"

class WeaponLightning : public WeaponContinuous {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = 4;

    WeaponLightning() { weaponType = TYPE; }
    ~WeaponLightning() override = default;
};
