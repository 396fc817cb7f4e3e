#pragma once
// The pictures the burst emitters look up, as stub textures of 16 x 16
// frames on a windowless ship rig: "airBubble" (4 frames), "smoke" and
// "explosion" (5 each), "particleVent" (1) and "sparkB" (4), each frame also
// as "name:index".
#include "support/ShipRig.h"

inline void addBurstPictures(ShipRig& rig) {
    rig.addFrames(L"airBubble", 4);
    rig.addFrames(L"smoke", 5);
    rig.addFrames(L"explosion", 5);
    rig.addFrames(L"particleVent", 1);
    rig.addFrames(L"sparkB", 4);
}

// Restores the program-wide generator that other tests see.
struct SavedProgramRandom {
    uint32_t state;
    SavedProgramRandom();
    ~SavedProgramRandom();
};
