#pragma once
// The award tallies of a game (Awards::tallies) by the first index
// of each group; the clients and the planet save get them in this order.
#include <cstdint>

#include "app/WeaponCount.h"

enum Tally : int32_t {
    // Medals earned, by medal kind (9).
    TALLY_MEDALS = 0,
    // 9 to 12 are counted by no code yet.
    // Weapons installed, by weapon type (13).
    TALLY_WEAPONS = 13,
    // Satellites docked, by kind (4).
    TALLY_SATELLITES = 26,
    // Bonuses given, by kind (14).
    TALLY_BONUSES = 30,
};
constexpr int NUM_TALLIES = 44;
// The groups keep their places (the planet save and the clients hold them):
// a new weapon type moves the groups above it by hand.
static_assert(TALLY_SATELLITES - TALLY_WEAPONS == NUM_WEAPON_TYPES, "one weapon tally per weapon type");
