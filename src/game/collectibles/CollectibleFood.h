#pragma once
// The falling food item, as far as enemy drops need it: placed by its
// construct call with its kind 0-9.
#include <cstdint>

#include "game/collectibles/Collectible.h"

class CollectibleFood : public Collectible {
    OQA_DECLARE_CLASS();

public:
    // 10: no valid kind until constructed.
    int32_t foodKind = 10;

    void construct(int32_t kind, const Vector& where);
    virtual void local_construct(int32_t kind, const Vector& where);
    // Collectible's state, then the food kind.
    void netSerializeState(Packet& packet) override;
};
