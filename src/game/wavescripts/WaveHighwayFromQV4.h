#pragma once
// "Nasty Surprise": four rows of egg shells stream endlessly across the
// upper field on looping roads, rows 0 and 2 to the right and rows 1 and 3
// to the left, while the whole block comes down from above and then sways
// on a figure-eight. Every third shell holds an alien saucer: broken open,
// it frees the saucer, which waits a second once and then for ever warns,
// fires its beam and hops to a random place.
#include <cstdint>

#include "game/waves/WaveScript.h"

class DummyEnemy;
class Eggshell;
class OqaBase;

class WaveHighwayFromQV4 : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t ROWS = 4;
    static constexpr int32_t SHELLS_PER_ROW = 8;
    // Shells 0, 3 and 6 of a row hold a saucer.
    static constexpr int32_t SAUCER_EVERY = 3;

    WaveHighwayFromQV4();
    // The block anchor and its descent and sway, then each row's road and shells.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Row r's road and shells. False when this peer's role refused an
    // object (the rest is not built).
    static bool buildRow(OqaBase* enemies, OqaBase* helpers, DummyEnemy* block, int32_t row, float width);
    // The alien saucer, inside the shell, with its program; false when refused.
    static bool fillWithSaucer(Eggshell* shell);
};
