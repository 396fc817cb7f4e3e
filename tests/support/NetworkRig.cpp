/*
 * Puts a time keeper on a movable clock and a network service into a bare engine, and builds a
 * server and client on top of it. Time stands still until advance is called. The rig has to
 * outlive the roles made on it, since its destructor deletes both services.
 */
#include "support/NetworkRig.h"

#include "engine/core/math/Vector.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetRole.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"

NetworkRig::NetworkRig(bool bEmulateLocalhost) {
    timeKeeper = clock.makeTimeKeeper();
    engine().pTimeKeeper = timeKeeper;
    network = new OqaNetwork();
    network->bEmulateLocalhost = bEmulateLocalhost;
    engine().pNetwork = network;
    rig.lang().setLanguage(0);
}

NetworkRig::~NetworkRig() {
    // Each engine pointer is cleared before its object is deleted, and the network goes before the
    // time keeper.
    THEROLE = nullptr;
    engine().pNetwork = nullptr;
    delete network;
    engine().pTimeKeeper = nullptr;
    delete timeKeeper;
}

double NetworkRig::now() const { return timeKeeper->getTime(); }

void NetworkRig::advance(double seconds) {
    clock.advance(seconds);
    // The old time is kept first, so the difference is this step: an advance of 0.05 from 1.00
    // leaves 1.00 and 1.05.
    engine().frameLimiter.previousFrameTime = engine().frameLimiter.frameTime;
    engine().frameLimiter.frameTime += seconds;
}

LocalGameRoles::LocalGameRoles(const NetAddress& local, int32_t gameType) {
    server = std::make_unique<GameServer>(L"QV5demo", L"Host", gameType, 4, nullptr, 5.05);
    server->connection = new NetConnection(local);
    server->bOwnsConnection = true;
    server->start();
    client = std::make_unique<GameClient>(L"QV5demo", L"Guest", gameType, nullptr, 5.05);
    client->connection = new NetConnection(local);
    client->bOwnsConnection = true;
    client->start(server->connection->address);
    THEROLE = nullptr;
}

LocalGameRoles::~LocalGameRoles() { THEROLE = nullptr; }

void sendControls(GameClient* client) {
    const MyRootObject* rootObject = rootOf(client);
    PlayerInfo* own = rootObject ? rootObject->findPlayerInfoByConnection(client->hostUID) : nullptr;
    // Early ticks send nothing: the client may still lack a root object, its own player or a node
    // to send to.
    if (!own || client->getNodeCount() == 0) return;
    RoleScope scope(client);
    PlayerInfoSendControlsRPC::send(own, Vector(), Vector(), false, false, false, 0, 0);
}
