#pragma once
// "Lethal Connections": three sets of 3, 4 and 5 fence units, one set after
// another. A unit is a chick saucer with a barrier sphere hanging below,
// joined by an electric fence that flashes on for 1 s every 5 s, the units
// of a set half a second apart; each unit sweeps sideways on its own random
// course.
#include <cstdint>

#include "game/waves/WaveScript.h"

class EnemyGroup;

class WaveVerticalFences : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t SETS = 3;
    static constexpr int32_t FIRST_SET_UNITS = 3;

    WaveVerticalFences();
    // The set queue, then each set with its units.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Unit m of the set: its sweep, saucer, sphere and their fence (a plain
    // child of the set). False when this peer's role refused an object.
    static bool buildUnit(EnemyGroup* set, int32_t m, float halfHeight);
};
