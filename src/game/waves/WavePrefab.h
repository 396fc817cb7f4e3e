#pragma once
// The wave of a planet flown through its scenery level: the level's own
// triggers bring the enemies, so the wave's build makes nothing.
#include "game/waves/Wave.h"

class WavePrefab : public Wave {
    OQA_DECLARE_CLASS();

public:
    void local_createWave() override;
};
