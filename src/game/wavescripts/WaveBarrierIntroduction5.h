#pragma once
// "Pedal to the Metal": two rows of eight barrier segments drop in from
// above and circulate for ever on two looping conveyors across the middle
// of the field, the lower row running the other way; sixteen chickens fly
// into a 4 x 4 lattice swaying sideways above them. Only the chickens hold
// the wave open; the barriers vanish 2 s after the last one.
#include <cstdint>

#include "game/waves/WaveScript.h"

class GroupDelay;
class HelperBezierPath;
class HelperGrid;

class WaveBarrierIntroduction5 : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t BARRIER_ROWS = 2;
    static constexpr int32_t BARRIERS = 8;
    static constexpr int32_t LATTICE_SIZE = 4;

    WaveBarrierIntroduction5();
    // The two conveyor rows, the lattice, then the four chicken rows.
    void local_createWave(ReceivedPacket* from) override;

private:
    // The field's width and height at the build, and the paths' layer.
    struct Field {
        float width = 0;
        float height = 0;
        OqaBase* helpers = nullptr;
    };

    // Row k's conveyor path, its release group and its eight barriers.
    // False when this peer's role refused an object (the rest is not built).
    static bool buildBarrierRow(int32_t k, const Field& field);
    // Barrier i of row k: into the row's reserve, leaving at the wave's
    // end, its drop and its place on the conveyor.
    static bool buildBarrier(GroupDelay* rowGroup, HelperBezierPath* path, int32_t k, int32_t i,
                             const Field& field);
    // The swaying lattice at (0, H/4); NULL when refused.
    static HelperGrid* buildLattice(const Field& field);
    // Chicken row r: its release group and four birds flown onto their knots.
    static bool buildChickenRow(HelperGrid* lattice, int32_t r, const Field& field);
};
