#pragma once
// "Razizor Quadrants": one rippling lattice of twelve columns and six rows
// above the middle of the field fills from its four quadrants at once. Each
// quadrant sends six squads from its corner, each larger than the one
// before (a barrier sphere, two armoured chickens, four pilots, eight
// chickens, twelve and eighteen chicks); a quadrant's next squad comes only
// when its last is gone.
#include <cstdint>

#include "game/waves/WaveScript.h"

class Enemy;
class GroupFirstN;
class HelperGrid;

class WaveQuadrantReinforcements : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t COLUMNS = 12;
    static constexpr int32_t ROWS = 6;
    static constexpr int32_t QUADRANTS = 4;
    static constexpr int32_t SQUADS = 6;

    WaveQuadrantReinforcements();
    // The lattice in the enemy layer, then each quadrant's queue of squads.
    void local_createWave(ReceivedPacket* from) override;

private:
    static HelperGrid* buildLattice(OqaBase* enemies, float halfHeight);
    // Quadrant q's queue and its six squads. False when this peer's role
    // refused an object (the rest is not built).
    static bool buildQuadrant(OqaBase* enemies, HelperGrid* lattice, int32_t q);
    // Squad k of quadrant q: a block of columns x rows from the centre lines.
    static bool buildSquad(GroupFirstN* queue, HelperGrid* lattice, int32_t q, int32_t k, int32_t columns,
                           int32_t rows);
    // Squad k's kind of enemy; NULL when refused.
    static Enemy* makeMember(int32_t k);
};
