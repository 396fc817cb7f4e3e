#pragma once
// "Tribute": eighteen armoured chickens, six across and three rows deep,
// march a closed zigzag (right, down, left, down, right, down, left, then
// straight up) on a lattice that rides a path; four barriers fly in from
// above and settle across the lower half; an alien saucer crosses the
// upper part from left to right, waits 3 s beyond the left edge and crosses
// again for as long as it lives.
#include <cstdint>

#include "game/waves/WaveScript.h"

class HelperBezierPath;
class OqaBase;
class HelperGrid;

class WaveSpaceZirivezu : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t BARRIERS = 4;
    static constexpr int32_t COLUMNS = 6;
    static constexpr int32_t ROWS = 3;

    WaveSpaceZirivezu();
    // The march path, the barriers with their flights, the lattice on the
    // path, the invaders on its knots, then the saucer and its program.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Each builder returns false (or NULL) when this peer's role refused an
    // object; the rest of the wave is not built.
    static HelperBezierPath* buildMarchPath(OqaBase* helpers, const Bounds& bounds);
    static bool buildBarrier(int32_t i, const Bounds& bounds);
    static HelperGrid* buildLattice(HelperBezierPath* march, const Bounds& bounds);
    static bool buildInvader(HelperGrid* lattice, int32_t column, int32_t row);
    static bool buildSaucer();
};
