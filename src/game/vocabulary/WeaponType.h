#pragma once
// The weapon types: a ship's weapon kind (Weapon::weaponType), the gift
// pick-ups, saved games and the per-type statistics and tallies all use
// these numbers.
#include <cstdint>

#include "app/WeaponCount.h"

enum WeaponType : int32_t {
    WEAPON_ION = 0,
    WEAPON_NEUTRON = 1,
    WEAPON_LASER = 2,
    WEAPON_GATLING = 3,
    WEAPON_LIGHTNING = 4,
    WEAPON_PLASMA = 5,
    WEAPON_FORK = 6,
    WEAPON_MACHINEGUN = 7,
    WEAPON_SWARM = 8,
    WEAPON_CRAZY = 9,
    WEAPON_HYPERGUN = 10,
    WEAPON_UZI = 11,
    WEAPON_CORN = 12,
    // No kind: a weapon before its constructor, a ship without a weapon.
    WEAPON_NONE = 13,
};
// Types are 0 to NUM_WEAPON_TYPES - 1, no kind right after them.
static_assert(WEAPON_NONE == NUM_WEAPON_TYPES, "a new weapon type is counted in app/WeaponCount.h");
// A new player's ship starts with it, at power level 0.
constexpr WeaponType STARTING_WEAPON_TYPE = WEAPON_HYPERGUN;
