#pragma once
// The game's root of the replicated tree.
#include "engine/net/NetRootObject.h"

class MyRootObject : public NetRootObject {
    OQA_DECLARE_CLASS();

public:
    // OqaBase's state, then the role's next object UID, which follows the
    // root's object references once it has them.
    void netSerializeState(Packet& packet) override;
    // Every peer's shared generator restarts from one seed when a player joins.
    void server_playerConnected(Node* node) override;
};
