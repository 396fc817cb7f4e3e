#pragma once
// The falling key, as far as enemy drops need it: placed by its construct call.
#include "game/collectibles/Collectible.h"

class CollectibleKey : public Collectible {
    OQA_DECLARE_CLASS();

public:
    // Worth 11,111 points.
    CollectibleKey();

    // Handlers of the records in CollectibleKeyRPCs.h.
    virtual void local_construct(const Vector& where);
};
