#pragma once
// "Tying Shoelaces": the two-sided sister of the bow-knot wave. Twelve
// four-knot paths in two mirrored sets loop through the centre like a
// shoelace, one set from right to left and the other from left to right,
// always forwards; three flights of eight rows of chicks and pilot chickens.
#include <cstdint>

#include "game/waves/WaveScript.h"

class GroupFirstN;
class HelperBezierPath;

class WaveBowKnot2Sided : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t SIDES = 2;
    static constexpr int32_t PATHS_PER_SIDE = 6;
    static constexpr int32_t FLIGHTS = 3;
    static constexpr int32_t ROWS = 8;

    WaveBowKnot2Sided();
    // The twelve paths, the flight queue, then each flight with its rows.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Flight k into the queue's reserve. False when an object was refused.
    static bool buildFlight(GroupFirstN* queue, HelperBezierPath* const (*paths)[PATHS_PER_SIDE], int32_t flight);
};
