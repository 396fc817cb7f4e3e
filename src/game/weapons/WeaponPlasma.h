#pragma once
// The plasma beam: weapon type 5. For now it keeps the base's timing and its
// shots make nothing.
#include "game/weapons/WeaponContinuous.h"

class WeaponPlasma : public WeaponContinuous {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = 5;

    WeaponPlasma() { weaponType = TYPE; }
    ~WeaponPlasma() override = default;
};
