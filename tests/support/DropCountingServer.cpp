/*
 * Counts a disconnect before GameServer handles it, and supplies the factory that puts such a
 * server into a RolePair.
 */
#include "support/DropCountingServer.h"

DropCountingServer::DropCountingServer() : GameServer(L"QV5demo", L"Host", 0, 4, nullptr, 5.05) {}

void DropCountingServer::onDisconnect(Node* node) {
    ++disconnects;
    GameServer::onDisconnect(node);
}

RolePair::Options DropCountingServer::loggedPairOptions() {
    RolePair::Options options;
    options.bLog = true;
    options.makeServer = [] { return new DropCountingServer(); };
    return options;
}

DropCountingServer* DropCountingServer::of(const RolePair& pair) {
    auto* server = dynamic_cast<DropCountingServer*>(pair.server);
    // Records a failure without stopping, so a pair with another server yields null.
    EXPECT_NE(server, nullptr);
    return server;
}
