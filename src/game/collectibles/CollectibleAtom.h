#pragma once
// The power-up atom, as far as enemy drops need it: placed by its construct
// call, optionally reserved for one player; an unreserved one counts as a
// power-up spawned.
#include "game/collectibles/Collectible.h"

class CollectibleAtom : public Collectible {
    OQA_DECLARE_CLASS();

public:
    // Handlers of the records in CollectibleAtomRPCs.h.
    virtual void local_construct(PlayerInfo* reserved, const Vector& where);
};
