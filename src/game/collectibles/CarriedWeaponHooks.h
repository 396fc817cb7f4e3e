#pragma once
// What a pick-up reads of the gun a ship carries, whose class builds above
// the pick-ups: the weapons install the entry at static initialisation.
#include <cstdint>

#include "engine/core/ErrorManager.h"

class OqaBase;

struct CarriedWeaponHooks {
    // The gun's kind (WeaponType) into *kind and its power level into *level.
    static inline void (*read)(const OqaBase* weapon, int32_t* kind, int32_t* level) = nullptr;
};

// A gun exists only where its class, which installs the entry, is built in.
inline void readCarriedWeapon(const OqaBase* weapon, int32_t* kind, int32_t* level) {
    OQA_ASSERT(CarriedWeaponHooks::read);
    CarriedWeaponHooks::read(weapon, kind, level);
}
