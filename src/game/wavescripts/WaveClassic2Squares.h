#pragma once
// "Two Squared": fourteen columns of chicks fly in one after another from
// above the top edge to places spreading outwards to both sides, building
// two mirrored blocks, each with a square hole holding one astronaut.
// Every bird wobbles on a small figure round its slot in its column.
#include <cstdint>

#include "game/waves/WaveScript.h"

class GroupDelay;

class WaveClassic2Squares : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t COLUMNS = 14;
    static constexpr int32_t SLOTS = 7;

    // What a slot of a column holds.
    enum Slot { SLOT_EMPTY, SLOT_CHICK, SLOT_ASTRONAUT };
    static Slot slotContent(int32_t column, int32_t slot);

    WaveClassic2Squares();
    // The column releaser, then each column with its entry and its birds.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Column i's group, entry and birds, the group in the releaser. False
    // when this peer's role refused an object (the rest is not built).
    static bool buildColumn(GroupDelay* releaser, int32_t i);
};
