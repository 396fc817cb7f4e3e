#pragma once
// The game's root of the replicated tree.
#include "engine/net/NetRootObject.h"

class MyRootObject : public NetRootObject {
    OQA_DECLARE_CLASS();

public:
    // Every peer's shared generator restarts from one seed when a player joins.
    void server_playerConnected(Node* node) override;
};
