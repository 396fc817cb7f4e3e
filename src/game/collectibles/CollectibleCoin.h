#pragma once
// The falling coin, as far as enemy drops need it: placed by its construct
// call with its type 0, 1 or 2 (100, 1,000 or 10,000 points).
#include <cstdint>

#include "game/collectibles/Collectible.h"

class CollectibleCoin : public Collectible {
    OQA_DECLARE_CLASS();

public:
    // The number of types; a type is 0 to NUM_TYPES - 1.
    static constexpr int32_t NUM_TYPES = 3;

    // 3: no valid type until constructed.
    int32_t coinType = 3;

    // Handlers of the records in CollectibleCoinRPCs.h.
    virtual void local_construct(int32_t type, const Vector& where);
    // Collectible's state, then the coin type.
    void netSerializeState(Packet& packet) override;
};
