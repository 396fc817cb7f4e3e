#pragma once
// "Four-Lane Merge": traffic on four lanes across the upper field, three
// convoys one after the other, each of twelve columns of four birds released
// a second apart. Every bird crosses from beyond one side edge to beyond the
// other on a gentle S in 8 s and is taken off there if not shot. Neighbouring
// lanes run opposite ways, and each convoy reverses the one before.
#include <cstdint>

#include "game/waves/WaveScript.h"

class EnemyGroup;
class GroupFirstN;

class Wave4LaneCrossing : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t CONVOYS = 3;
    static constexpr int32_t COLUMNS = 12;
    static constexpr int32_t LANES = 4;

    // The bird on a lane of a column.
    enum Kind { KIND_CHICK, KIND_SAUCER, KIND_CHICKEN };

    Wave4LaneCrossing();
    // The convoy sequencer, then each convoy with its columns.
    void local_createWave(ReceivedPacket* from) override;

    // Lane k's height on a field of that height, in whole units toward zero.
    static float laneHeight(float height, int32_t k);
    // +1: convoy i's lane k runs left to right; -1: right to left.
    static float laneDirection(int32_t convoy, int32_t lane);
    static Kind kindAt(int32_t column, int32_t lane);
    // A chicken's body frame in convoy i, lane k.
    static int32_t chickenFrame(int32_t convoy, int32_t lane);

private:
    static bool buildConvoy(GroupFirstN* sequencer, int32_t convoy, float width, const float* lanes);
    static bool buildBird(EnemyGroup* column, int32_t convoy, int32_t j, int32_t k, float width, float y);
};
