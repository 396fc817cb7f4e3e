#pragma once
// "The Magic Flute": a row of six portals sinks in from above the top edge;
// each, at its own randomly assigned time, pours sixteen enemies straight
// down the screen in four bursts of four (chicks, chickens, pilot chickens,
// egg shells with pilots inside). Those that reach the bottom leave without
// dying.
#include <cstdint>

#include "game/waves/WaveScript.h"

class GroupDelay;

class WaveSpawnerRow : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t SPAWNERS = 6;
    static constexpr int32_t MEMBERS = 16;

    WaveSpawnerRow();
    // The release group, the shuffled start table, then each spawner with
    // its members.
    void local_createWave(ReceivedPacket* from) override;

private:
    // A spawner at x, first releasing after firstDelay. False when this
    // peer's role refused an object (the rest is not built).
    static bool buildSpawner(GroupDelay* release, float x, double firstDelay);
};
