#pragma once
// The base of the weapons that shoot continuous beams through outlets, the
// weapon's children, instead of bullets. No fire record travels for them:
// for now their shots do nothing.
#include "game/weapons/Weapon.h"

class WeaponContinuous : public Weapon {
    OQA_DECLARE_CLASS();

public:
    WeaponContinuous() = default;
    ~WeaponContinuous() override = default;

    // The outlets' server shots; none yet.
    void fire() override {}
};
