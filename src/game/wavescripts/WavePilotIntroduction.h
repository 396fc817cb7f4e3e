#pragma once
// "Military Parade": thirty-two pilot chickens swoop down from above the
// play field into a block of eight columns and four rows, which then sways
// for ever along a small figure-eight round the centre of the field.
#include <cstdint>

#include "game/waves/WaveScript.h"

class DummyEnemy;

class WavePilotIntroduction : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t COLUMNS = 8;
    static constexpr int32_t ROWS = 4;

    WavePilotIntroduction();
    // The parade anchor and its sway, then each column anchor with its pilots.
    void local_createWave(ReceivedPacket* from) override;

    // The column's offset from the parade anchor, and the row's height above
    // its column anchor, in single precision.
    static float columnX(int32_t column);
    static float rowY(int32_t row);

private:
    // Column r: its anchor on the parade and its four pilots. False when
    // this peer's role refused an object (the rest is not built).
    static bool buildColumn(OqaBase* enemies, DummyEnemy* parade, int32_t column, float halfHeight);
};
