#pragma once
// The scenery wave with a class of its own in the campaign table (planet
// 7's second wave).
#include "game/waves/WavePrefab.h"

class WavePrefabPlanet : public WavePrefab {
    OQA_DECLARE_CLASS();
};
