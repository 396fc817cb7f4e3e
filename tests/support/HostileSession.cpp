/*
 * Runs a server, a real client and a handwritten peer in one process, stepped together on a fake
 * clock. A frame ticks the server, queues the real player's controls, ticks the client, then
 * empties the peer's socket and sends the peer's controls. joinPeer runs such frames itself to get
 * its answers, and controls stays empty until that join is complete.
 */
#include "support/HostileSession.h"

#include <algorithm>

#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetRole.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "platform/NetAddress.h"
#include "support/BatteryRow.h"

HostileSession::HostileSession() : roles(NetAddress(L"127.0.0.1", 0), kGameType) {}

// The global role pointer may refer to a role that is destroyed with the members, so it is cleared
// first.
HostileSession::~HostileSession() { THEROLE = nullptr; }

bool HostileSession::joinPlayer() {
    return frameUntil([&] { return !roles.client->bFirstPacket; }, 200);
}

bool HostileSession::joinPeer(uint8_t last) {
    // The argument is the address's low byte: 2 gives 0x7F000002, which is 127.0.0.2.
    peer = std::make_unique<HostilePeer>(0x7F000000u | last);
    sequence = 0;
    // Cleared before the join: with controls left from an earlier peer, frame would drain the
    // server's answers before join could read them.
    controls.clear();
    if (!peer->isOpen() || !peer->join(roles.server->connection->address, L"Mallory", [&] { frame(); }))
        return false;
    // Its player's controls, as a player's client sends them.
    PlayerInfo* own = peerRecord();
    if (!own) return false;
    Packet payload(PACKET_NETWORK, 256);
    PlayerInfoSendControlsRPC call(own, Vector(), Vector(), false, false, false, 0, 0);
    RoleScope scope(roles.server.get());
    // The call is written into the local payload and its bytes are kept, so that frame can send
    // them again under a new sequence each time.
    roles.server->queueRPC(&call, &payload);
    controls.assign(payload.buffer, payload.buffer + payload.usedLength());
    return true;
}

void HostileSession::frame() {
    net.advance(kFrame);
    time += kFrame;
    longestServerFrame = std::max(longestServerFrame, frameSecondsOf([&] { roles.server->tick(time, kFrame); }));
    // The real player's controls, as its client sends them every network tick.
    GameClient* client = roles.client.get();
    const MyRootObject* rootObject = rootOf(client);
    PlayerInfo* own = rootObject ? rootObject->findPlayerInfoByConnection(client->hostUID) : nullptr;
    if (own && client->getNodeCount() > 0) {
        RoleScope scope(client);
        PlayerInfoSendControlsRPC::send(own, Vector(), Vector(), false, false, false, 0, 0);
    }
    longestClientFrame = std::max(longestClientFrame, frameSecondsOf([&] { client->tick(time, kFrame); }));
    THEROLE = nullptr;
    // What the server sends a joined peer is read and forgotten (during its
    // join, the join reads it).
    if (peer && !controls.empty()) peer->drain();
    // The peer plays too, so that its seat is one in play.
    if (bPeerPlays && !controls.empty() && peerIn()) send(controls);
}

bool HostileSession::frameUntil(const std::function<bool()>& done, int frames) {
    // The condition is tested before the first frame, so one that already holds costs none. It is
    // called again for the result and should have no side effects.
    for (int f = 0; f < frames && !done(); ++f) frame();
    return done();
}

void HostileSession::send(const Bytes& payload) {
    // The sequence is raised first, so the first payload after joinPeer goes out as 1.
    peer->send(peer->own(++sequence, 0, payload), roles.server->connection->address);
}

void HostileSession::sendFragments(const Bytes& payload, size_t fragment, bool bEnds) {
    // With a fragment of 1000, a payload of 2500 bytes goes out as 1000, 1000 and 500; the first
    // two say that more follows, the last only when bEnds is false. The fragment size must be
    // above 0 for the loop to advance, and an empty payload sends nothing.
    for (size_t at = 0; at < payload.size(); at += fragment) {
        const size_t end = std::min(payload.size(), at + fragment);
        const Bytes piece(payload.begin() + static_cast<std::ptrdiff_t>(at),
                          payload.begin() + static_cast<std::ptrdiff_t>(end));
        peer->send(peer->own(++sequence, 0, piece, end < payload.size() || !bEnds), roles.server->connection->address);
    }
}

PlayerInfo* HostileSession::peerRecord() const {
    const MyRootObject* rootObject = rootOf(roles.server.get());
    return rootObject && peer ? rootObject->findPlayerInfoByConnection(peer->uid) : nullptr;
}

PlayerInfo* HostileSession::playerRecord() const {
    const MyRootObject* rootObject = rootOf(roles.server.get());
    return rootObject ? rootObject->findPlayerInfoByConnection(roles.client->hostUID) : nullptr;
}

bool HostileSession::playerIn() const {
    return roles.client->getNodeCount() == 1 && roles.client->exitReason == NetRole::EXIT_NONE &&
           roles.server->findNodeByUID(roles.client->hostUID) != nullptr;
}

bool HostileSession::peerIn() const { return peer && roles.server->findNodeByUID(peer->uid) != nullptr; }

size_t HostileSession::logSize() const { return net.logText().size(); }

void HostileSession::resetMeasures() {
    longestServerFrame = 0;
    longestClientFrame = 0;
}
