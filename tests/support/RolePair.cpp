/*
 * Runs a server role and a client role in one process and carries their packets by hand.
 * Construction goes engine services, server, client; the destructor takes the roles down before
 * the network service and the logger. Every payload passes through deliver, which copies the
 * written packet into a readable one and lets the receiving role process it, so the packet written
 * stays as it was.
 */
#include "support/RolePair.h"

#include <algorithm>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/io/Packet.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetRootObject.h"
#include "engine/net/OqaNetwork.h"
#include "engine/net/Node.h"
#include "engine/net/OqaNetwork.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "platform/NetAddress.h"
#include "platform/WideText.h"
#include "support/LoggedEngine.h"
#include "support/ShipPictures.h"
#include "support/TempHome.h"

RolePair::RolePair() : RolePair(Options{}) {}

RolePair::RolePair(const Options& options) : RolePair(options, DeferRoles{}) {
    shipPictures = std::make_unique<ShipPictureServices>(engine);
    startRoles(options);
}

RolePair::RolePair(const Options& options, DeferRoles) {
    if (options.bLog) {
        home = std::make_unique<TempHome>(options.bChangeCurrentFolder);
        engine.pLogger = new Logger();
    }
    engine.pNetwork = Oqa::networkHooks.create();
}

void RolePair::startRoles(const Options& options) {
    server = options.makeServer ? options.makeServer()
                                : new GameServer(L"QV5demo", L"Host", options.gameType, 4, nullptr, 5.05);
    attachConnection(server);
    server->start();
    client = options.makeClient ? options.makeClient()
                                : new GameClient(L"QV5demo", L"Guest", options.gameType, nullptr, 5.05);
    attachConnection(client);
    // The address is read from the server's own connection, so the server has to be attached and
    // started first.
    client->start(server->connection->address);
    THEROLE = nullptr;
}

RolePair::~RolePair() {
    THEROLE = nullptr;
    delete client;
    delete server;
    if (engine.pNetwork) Oqa::networkHooks.destroy(engine.pNetwork);
    engine.pNetwork = nullptr;
    // The logger goes here in the body, while home, a member, is destroyed after it; the temporary
    // folder thus outlives the log.
    delete engine.pLogger;
    engine.pLogger = nullptr;
}

void RolePair::attachConnection(NetHost* role) {
    role->connection = new NetConnection(NetAddress(L"localhost", 0));
    role->bOwnsConnection = true;
}

Node* RolePair::makeNode(NetHost* host, uint32_t uid, const std::wstring& name, const NetAddress& address) {
    Node* node = new Node();
    node->nodeUID = uid;
    node->name = name;
    node->address = address;
    node->host = host;
    host->nodes.appendChild(node);
    return node;
}

bool RolePair::join() {
    // Pending output is already part of the full state; left in outPacket, it would be handed over
    // a second time by deliverToClient.
    as(server, [&] { server->flushOutgoing(); });
    Packet state(PACKET_NETWORK, NetRole::OUTPACKETSIZE);
    server->writeFullState(&state);
    // Kept for the end, where deliverToClient stands left of the &&: the second packet goes out
    // and is emptied even when the state was refused.
    const bool bTaken = deliver(state, client);
    // The guest as the server's handshake would know it.
    Node guest;
    // guest lives on the stack for this one call and is not added to server->nodes.
    guest.nodeUID = client->hostUID;
    guest.name = client->playerName;
    as(server, [&] { server->getRoot()->server_playerConnected(&guest); });
    // What the root sent about the new player follows on the next network tick.
    return deliverToClient() && bTaken;
}

bool RolePair::deliverToClient() {
    const bool bTaken = deliver(*server->outPacket, client);
    server->clearOutgoing();
    return bTaken;
}

bool RolePair::deliverToServer() {
    const bool bTaken = deliver(*client->outPacket, server);
    client->clearOutgoing();
    return bTaken;
}

bool RolePair::deliver(const Packet& written, NetRole* receiver, int32_t length) {
    std::unique_ptr<Packet> payload = copyForReading(written, length);
    receiver->processPacket(payload.get());
    return !payload->hasError();
}

std::unique_ptr<Packet> RolePair::copyForReading(const Packet& written, int32_t length) {
    const int32_t used = written.usedLength();
    // With 40 bytes used, -1 gives 40, 12 gives 12 and 100 gives 40.
    const int32_t n = length < 0 ? used : std::min(length, used);
    Packet empty(written.flags, 0);
    std::unique_ptr<Packet> copy(empty.concatenate(&written, 0, n));
    copy->rewindToRead();
    return copy;
}

testing::AssertionResult RolePair::sameObjectMaps(const NetRole& a, const NetRole& b) {
    std::vector<std::string> differences;
    auto describe = [](const OqaBase* o) { return wideToUtf8(o->getRuntimeClass()->name); };
    for (const auto& [uid, object] : a.objectMap) {
        const OqaBase* other = b.lookupObject(uid);
        if (!other)
            differences.push_back("UID " + std::to_string(uid) + " (" + describe(object) + ") only in the first");
        else if (other->getRuntimeClass() != object->getRuntimeClass())
            differences.push_back("UID " + std::to_string(uid) + ": " + describe(object) + " vs " + describe(other));
    }
    // Only absences are left to find: a class mismatch was noted in the first pass and is not
    // reported twice.
    for (const auto& [uid, object] : b.objectMap)
        if (!a.lookupObject(uid))
            differences.push_back("UID " + std::to_string(uid) + " (" + describe(object) + ") only in the second");
    if (differences.empty()) return testing::AssertionSuccess();
    // Sorted as text so the message does not depend on map order; UID 10 thus comes before UID 9.
    std::sort(differences.begin(), differences.end());
    testing::AssertionResult failure = testing::AssertionFailure();
    for (const std::string& d : differences) failure << d << "; ";
    return failure;
}

std::string RolePair::readLog() const {
    if (!home) return "";
    return LoggedEngine::logTextIn(*home);
}
