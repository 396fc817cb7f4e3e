#pragma once
// The crazy beam: weapon type 9. For now it keeps the base's timing and its
// shots make nothing.
#include "game/weapons/WeaponContinuous.h"

class WeaponCrazy : public WeaponContinuous {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = 9;

    WeaponCrazy() { weaponType = TYPE; }
    ~WeaponCrazy() override = default;
};
