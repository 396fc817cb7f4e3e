#pragma once
// The scenery wave with a class of its own in the campaign table (planet
// 7's second wave): as it is built the planet's own music starts.
#include "game/waves/WavePrefab.h"

class WavePrefabPlanet : public WavePrefab {
    OQA_DECLARE_CLASS();

public:
    // Nothing is built; the controller plays the planet's music.
    void local_createWave(ReceivedPacket* from) override;
};
