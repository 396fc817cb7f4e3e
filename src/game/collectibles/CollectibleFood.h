#pragma once
// The falling food item, as far as enemy drops need it: placed by its
// construct call with its kind 0-9.
#include <cstdint>

#include "game/collectibles/Collectible.h"

class CollectibleFood : public Collectible {
    OQA_DECLARE_CLASS();

public:
    // The number of types; a type is 0 to NUM_TYPES - 1.
    static constexpr int32_t NUM_TYPES = 10;

    // 10: no valid kind until constructed.
    int32_t foodKind = 10;

    // Handlers of the records in CollectibleFoodRPCs.h.
    virtual void local_construct(int32_t kind, const Vector& where);
    // Collectible's state, then the food kind.
    void netSerializeState(Packet& packet) override;
};
