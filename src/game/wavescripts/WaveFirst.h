#pragma once
// The campaign's first wave, "First Impressions": three swaying lattices of
// chicks and chickens, 2 x 2, 3 x 3 and 4 x 4 knots, each flown in after the
// last bird of the one before is dead.
#include <cstdint>

#include "game/waves/WaveScript.h"

class EnemyGroup;
class GroupDelay;
class GroupFirstN;
class HelperGrid;

class WaveFirst : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    // Lattices, one per stage.
    static constexpr int32_t STAGES = 3;

    WaveFirst();
    // The stage queue in the enemy layer, then each stage in turn.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Where the birds enter and the lattices stand, from the play field.
    struct Entry {
        float halfWidth = 0;
        float halfHeight = 0;
    };

    // Stage k into the queue's reserve: its bird group, its lattice and its
    // rows. False when this peer's role refused an object (the rest is not built).
    bool buildStage(GroupFirstN* queue, int32_t stage, const Entry& entry);
    // The lattice of stage k, bound to its bird group and standing on the centre line.
    static HelperGrid* buildLattice(EnemyGroup* stageGroup, EnemyGroup* birds, int32_t stage, const Entry& entry);
    // Row i of a stage: its delay group and its birds in serpentine order.
    static bool buildRow(EnemyGroup* birds, HelperGrid* lattice, int32_t stage, int32_t row, const Entry& entry);
    // One bird on knot (column, row): the bird into the row's reserve, its
    // entry curve from above the play field, then its hold on the knot.
    static bool buildBird(GroupDelay* rowGroup, HelperGrid* lattice, int32_t stage, int32_t column, int32_t row,
                          bool bBorder, const Entry& entry);
};
