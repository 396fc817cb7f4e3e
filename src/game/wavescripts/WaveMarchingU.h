#pragma once
// "Soft in the Middle": two queues of short columns march down the arms of
// a U, from above the top edge a quarter of the width out to a head place
// just beside the centre. Each column has a barrier at its lower end; the
// first columns are chicks, the middle ones chickens, the last ones shells
// with pilots inside. After 10 s a bomb sinks into the lower middle.
#include <cstdint>

#include "game/waves/WaveScript.h"

class Enemy;
class EnemyGroup;
class GroupFirstN;
class HelperBezierPath;

class WaveMarchingU : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t COLUMNS = 8;
    // Columns out at a time on each arm.
    static constexpr int32_t ON_ARM = 6;

    WaveMarchingU();
    // Each side's arm, queue and columns, then the bomb.
    void local_createWave(ReceivedPacket* from) override;

    // Members of column c: 4 for even c, 5 for odd.
    static int32_t columnSize(int32_t c);
    // Member m's offset along its column, 50 apart and centred, truncated.
    static float memberOffset(int32_t m, int32_t n);

private:
    // The side's path from the head place up out of the top edge. NULL when
    // this peer's role refused an object.
    static HelperBezierPath* buildArm(float sign, const Bounds& bounds);
    // Column c into the queue, waiting at the arm's far end. False when
    // this peer's role refused an object.
    static bool buildColumn(GroupFirstN* queue, HelperBezierPath* arm, int32_t side, int32_t c, const Bounds& bounds);
    // Member m of column c: the barrier at the lower end, or its bird.
    static Enemy* makeMember(int32_t side, int32_t c, int32_t m, int32_t n);
    // The bomb waiting above the top edge, then sinking in.
    static bool buildBomb(const Bounds& bounds);
};
