#pragma once
// A scenery wave of the final chapter; its variant is its place in it.
#include "game/waves/WavePrefab.h"

class WavePrefabEarth : public WavePrefab {
    OQA_DECLARE_CLASS();
};
