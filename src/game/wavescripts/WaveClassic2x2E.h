#pragma once
// "Highly Irregular": six by two cells of four pilot chickens. A cell's
// pilots leave one point below the field a quarter second apart and gather
// on their cell, which then turns a quarter turn and sinks 50 units every
// second, rising back after the fourth step.
#include <cstdint>

#include "game/waves/WaveScript.h"

class GroupDelay;
class Vector;

class WaveClassic2x2E : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t COLUMNS = 6;
    static constexpr int32_t ROWS = 2;
    // Each step sinks the cell this far.
    static constexpr float STEP_DROP = 50.0f;

    WaveClassic2x2E();
    // Per cell, column by column: its release group, then its four pilots.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Pilot q of the cell at centre into the cell's group, entered and stepping.
    static bool buildPilot(GroupDelay* cell, int32_t q, const Vector& centre, float side);
};
