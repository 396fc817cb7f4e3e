#pragma once
// What a pick-up reads of the gun a ship carries, whose class builds above
// the pick-ups: the weapons install the entry at static initialisation.
#include <cstdint>

#include "engine/core/ErrorManager.h"

class PlayerShip;

struct CarriedWeaponHooks {
    // The kind (WeaponType) of the ship's gun into *kind and its power level
    // into *level; the ship carries one.
    static inline void (*read)(const PlayerShip* ship, int32_t* kind, int32_t* level) = nullptr;
};

// A gun exists only where its class, which installs the entry, is built in.
inline void readCarriedWeapon(const PlayerShip* ship, int32_t* kind, int32_t* level) {
    OQA_ASSERT(CarriedWeaponHooks::read);
    CarriedWeaponHooks::read(ship, kind, level);
}
