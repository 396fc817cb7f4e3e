#pragma once
// "Three by Three": ten squares of nine birds, the middle column armoured,
// released one at a time; each comes down onto a random place, rests a
// second and sweeps out sideways (even squares to the left, odd to the
// right), taking its surviving birds off with it.
#include <cstdint>

#include "game/waves/WaveScript.h"

class GroupDelay;

class Wave3x3Squares : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t SQUARES = 10;
    // Knots across and down every lattice.
    static constexpr int32_t SIDE = 3;

    Wave3x3Squares();
    // The release group, then each square with its path and birds.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Square s into the release group's reserve. False when this peer's role
    // refused an object (the rest is not built).
    static bool buildSquare(GroupDelay* release, int32_t square, float width, float height);
};
