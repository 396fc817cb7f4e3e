#pragma once
// "Energy Fences": a tall lattice of six columns and seven rows drifts down
// through the field. Each row holds four chickens, each with a barrier at
// its left, between two invisible posts; five electric fences join the six
// members and cycle on and off, switching on one after another from the
// left. A row enters as it reaches a line above the top edge and leaves
// once its knots pass a line below the bottom edge.
#include <cstdint>

#include "game/waves/WaveScript.h"

class Enemy;
class EnemyGroup;
class GroupDelay;
class HelperGrid;

class WaveFenceRows : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t COLUMNS = 6;
    static constexpr int32_t ROWS = 7;

    WaveFenceRows();
    // The lattice and its drift, the row queue, then the rows from the
    // lattice's bottom one up.
    void local_createWave(ReceivedPacket* from) override;

private:
    // The entry and exit lines and how long a knot takes between them.
    struct Reach {
        float top = 0;
        float bottom = 0;
        double glue = 0;
    };

    static HelperGrid* buildLattice(OqaBase* enemies, float width, const Reach& reach);
    // Row r with its six members and five fences, waiting in the queue.
    // False when this peer's role refused an object.
    static bool buildRow(GroupDelay* queue, HelperGrid* lattice, int32_t row, const Reach& reach);
    // The holder of column 1 to 4: its chicken, and the barrier at its left.
    static EnemyGroup* makeHolder(int32_t row);
};
