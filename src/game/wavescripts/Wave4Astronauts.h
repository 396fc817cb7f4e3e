#pragma once
// "Razizoraut Quartet": four astronauts ride one closed loop in the upper
// field a quarter apart, and below them two rows of eight chicks travel
// along two arches, the lower row right to left, the upper left to right.
#include <cstdint>

#include "game/waves/WaveScript.h"

class HelperBezierPath;

class Wave4Astronauts : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t ASTRONAUTS = 4;
    static constexpr int32_t ROWS = 2;
    static constexpr int32_t CHICKS_PER_ROW = 8;

    Wave4Astronauts();
    // The loop and its astronauts, then per row its arch, group and chicks.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Row k's arch, group and chicks. False when this peer's role refused an
    // object (the rest is not built).
    static bool buildRow(OqaBase* helpers, OqaBase* enemies, int32_t k, float width, float height);
};
