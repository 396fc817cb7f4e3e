#pragma once
// The number of the game's weapon types (game/vocabulary/WeaponType.h). The
// statistics keep seconds for each type in a stored record of fixed layout,
// so the count lives where they see it; every table by weapon type is sized
// by it or checked against it, and a new type fails to build until each has
// its row.
constexpr int NUM_WEAPON_TYPES = 13;
