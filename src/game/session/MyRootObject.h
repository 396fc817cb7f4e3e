#pragma once
// The game's root of the replicated tree.
#include "engine/core/object/ObjectReference.h"
#include "engine/net/NetRootObject.h"

class GameController;

class MyRootObject : public NetRootObject {
    OQA_DECLARE_CLASS();

public:
    // The running game; replicated. Clears itself when the controller dies.
    ObjectRef<GameController> gameController{this};

    // OqaBase's state, then gameController, then the role's next object UID,
    // which follows the root's object references once it has them. A
    // controller reference to an object of another class is malformed.
    void netSerializeState(Packet& packet) override;
    // Every peer's shared generator restarts from one seed when a player joins.
    void server_playerConnected(Node* node) override;
};
