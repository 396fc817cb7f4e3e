#pragma once
// "Weaving Through Traffic": three turrets drop to a row across the upper
// half of the field; five flights of sixteen chicks, one at a time, weave
// past them on four shared paths that run alternately above and below the
// turrets, two lanes a side. Odd flights run the paths backwards. Chicks
// that reach the far end are removed, which costs the clean sweep.
#include <cstdint>

#include "game/waves/WaveScript.h"

class Chaingun;
class GroupFirstN;
class HelperBezierPath;

class Wave3ChaingunWeave : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TURRETS = 3;
    // Two sides of two lanes, in the order (0, 0), (0, 1), (1, 0), (1, 1).
    static constexpr int32_t PATHS = 4;
    static constexpr int32_t FLIGHTS = 5;
    static constexpr int32_t CHICKS_PER_STREAM = 4;

    Wave3ChaingunWeave();
    // The turrets, the paths, the flight queue, then the flights.
    void local_createWave(ReceivedPacket* from) override;

private:
    // The row the turrets stand on, from the play field.
    struct Row {
        float halfWidth = 0, halfHeight = 0;
        float y = 0;
        float x[TURRETS] = {};
    };

    static Chaingun* buildTurret(OqaBase* enemies, const Row& row, int32_t i);
    static HelperBezierPath* buildPath(OqaBase* helpers, const Row& row, int32_t d, int32_t m);
    // Flight w into the queue's reserve. False when an object was refused.
    static bool buildFlight(GroupFirstN* queue, HelperBezierPath* const* paths, int32_t w);
};
