#pragma once
// The career's unlockables, by their index in a profile's tables and in the
// saved profile. Indices 5 to 9 are read by no code yet.
#include <cstdint>

enum Unlockable : int32_t {
    // The first of these that is on picks the game's background picture.
    UNLOCKABLEBACKGROUNDQV1 = 0,
    UNLOCKABLEBACKGROUNDQV2 = 1,
    UNLOCKABLEBACKGROUNDQV3 = 2,
    UNLOCKABLEBACKGROUNDQV4 = 3,
    // The zig-zag chickens wear their underwear.
    UNLOCKABLEUNDERWEAR = 4,
    // Lets a new mission start at the top difficulty.
    UNLOCKABLEDIFFICULTY2 = 10,
    UNLOCKABLEPROGRESSINDICATOR = 11,
    UNLOCKABLEPOINTSINDICATOR = 12,
    UNLOCKABLEDAMAGEINDICATOR = 13,
    UNLOCKABLEDESTRUCTIONMETER = 14,
    UNLOCKABLEWAVE0WEAPONS = 15,
    UNLOCKABLEGATLINGWEAPON = 16,
    UNLOCKABLEPLASMAWEAPON = 17,
    // Every super weapon launch lays a mine instead of a missile.
    UNLOCKABLEALTERNATIVESUPER = 18,
    UNLOCKABLESCORING_ONELIFE = 19,
    UNLOCKABLESCORING_NOEXTRALIVES = 20,
    UNLOCKABLESCORING_HALVEMISSILES = 21,
    UNLOCKABLESCORING_NOPOWERUPS = 22,
    UNLOCKABLEDOCKREARLEFT = 23,
    UNLOCKABLEDOCKREARRIGHT = 24,
    UNLOCKABLEDOCKLEFT = 25,
    UNLOCKABLEDOCKRIGHT = 26,
    UNLOCKABLEFORKWEAPON = 27,
    // The paint jobs that replace the profile's own, strongest last.
    UNLOCKABLESPACESHIP_GOLD = 28,
    UNLOCKABLESPACESHIP_WHITE = 29,
    UNLOCKABLESPACESHIP_BLACK = 30,
};
constexpr int NUM_UNLOCKABLES = 31;
