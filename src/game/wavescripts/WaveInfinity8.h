#pragma once
// "To Infinity and Beyond": two snakes, one after the other, lap a figure of
// eight lying on its side in the middle of the field. Each is a 12 x 4
// lattice trailing behind a point that runs along the loop, birds on its
// knots; the second carries barrier segments on its outer rows that shield
// its birds and vanish with them. The intro marks a danger ring.
#include <cstdint>

#include "game/waves/WaveScript.h"

class GroupFirstN;
class EnemyGroup;
class HelperGrid;

class WaveInfinity8 : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t STAGES = 2;
    static constexpr int32_t COLUMNS = 12;
    static constexpr int32_t ROWS = 4;

    WaveInfinity8();
    // The base intro, then the danger ring below right of the centre (clients only).
    void local_showIntro() override;
    // The stage queue, then each stage's group, birds, snake and loop.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Stage k into the queue's reserve. False when an object was refused.
    static bool buildStage(GroupFirstN* queue, int32_t k, float halfHeight);
    // The bird or barrier on knot (c, r) of stage k's snake, held there.
    static bool buildKnot(EnemyGroup* stage, EnemyGroup* birds, HelperGrid* snake, int32_t k, int32_t c, int32_t r);
};
