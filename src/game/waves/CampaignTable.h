#pragma once
// The campaign's order: for each wave index 0-119 (planet = index / 10,
// wave in planet = index mod 10) the wave class and the variant it is given.
#include <cstdint>

#include "game/vocabulary/Campaign.h"

class RuntimeClass;

class CampaignTable {
public:
    static constexpr int32_t NUM_WAVES = NUM_CAMPAIGN_WAVES;

    struct Cell {
        uint32_t classID;
        int32_t variant;
    };

    // The cell of the index; NULL outside 0-119.
    static const Cell* cellAt(int32_t index);
    // The cell's registered class (a class the registry does not hold is
    // a fatal error: the program is built without it).
    static RuntimeClass* classOf(const Cell& cell);
};
