#pragma once
// The game's server role, counting the clients it drops, for tests that send
// it what a broken or hostile client would; and the options of a RolePair
// with a log whose server is one.
#include "game/session/GameServer.h"
#include "support/RolePair.h"

class Node;

class DropCountingServer : public GameServer {
public:
    // The clients dropped so far, for whatever reason.
    int disconnects = 0;

    DropCountingServer();
    void onDisconnect(Node* node) override;

    // A pair with a log file, whose server is a DropCountingServer.
    static RolePair::Options loggedPairOptions();
    // The server of a pair made with loggedPairOptions.
    static DropCountingServer* of(const RolePair& pair);
};
