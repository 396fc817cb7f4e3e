#pragma once
// The pick-up base: a game object that sits in the collectibles layer and
// may be reserved for one player. Its kinds keep their type and place.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/framework/GameObject.h"

class PlayerInfo;

class Collectible : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // When set, only that player's ships may collect it; clears itself.
    ObjectRef<PlayerInfo> reservedPlayer{this};

    // Handlers of the records in CollectibleRPCs.h.
    void local_setReservedPlayer(PlayerInfo* player);

    // GameObject's state, then the reservation.
    void netSerializeState(Packet& packet) override;

protected:
    // Places the pick-up at the position with z 0.
    void placeAt(const Vector& where);
    // A type outside 0 .. count - 1 is refused: a peer's packet is
    // malformed, the program's own call is the fatal "Unknown type.".
    static bool acceptType(int32_t type, int32_t count);
};
