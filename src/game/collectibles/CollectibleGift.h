#pragma once
// The gift box, as far as enemy drops need it: placed by its construct call
// with its weapon type 0-12; it counts as a power-up spawned.
#include <cstdint>

#include "game/collectibles/Collectible.h"

class CollectibleGift : public Collectible {
    OQA_DECLARE_CLASS();

public:
    // The number of types; a type is 0 to NUM_TYPES - 1.
    static constexpr int32_t NUM_TYPES = 13;

    // 13: no valid type until constructed.
    int32_t weaponType = 13;

    // Handlers of the records in CollectibleGiftRPCs.h.
    virtual void local_construct(int32_t type, const Vector& where);
    // Collectible's state, then the weapon type.
    void netSerializeState(Packet& packet) override;
};
