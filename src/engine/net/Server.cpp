/*
 * Runs the authoritative side of a network game: it builds the world from a fresh root or from a
 * saved state, and sends each newcomer a full copy before the root hears of the join. Sequence
 * numbers noted on the nodes later tell whether a peer has acknowledged what it was sent. Joins
 * and departures are passed on only while a root exists.
 */
#include "engine/net/Server.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/net/NetRootObject.h"
#include "engine/net/Node.h"
#include "engine/net/ReceivedPacket.h"

Server::Server(const std::wstring& identity_, const std::wstring& playerName_, int32_t gameType_,
               int32_t maxClients, double version_, double netTickPeriod_)
    : NetRole(identity_, playerName_, gameType_, true, version_, netTickPeriod_) {
    maxNodes = maxClients;
    hostUID = drawHostUID();
}

Server::~Server() { OQA_LOG(L"SERVER stop"); }

bool Server::start(Packet* savedState) {
    OQA_ASSERT(connection!=NULL);
    RoleScope scope(this);
    if (!savedState) {
        NetRootObject* created = createRoot();
        // The root is registered before it starts, so it already has its UID when start and
        // netPostReplicate run.
        registerObject(created, 1);
        created->start();
        created->netPostReplicate();
        return true;
    }
    bAllowNewObjectRegistations = false;
    const bool bRestored = executePacket(savedState, false);
    // Switched back on whether or not the restore succeeded, and before postReplicateAll runs.
    bAllowNewObjectRegistations = true;
    if (bRestored) postReplicateAll();
    return bRestored;
}

Packet* Server::saveState(int32_t packetFlags) {
    RoleScope scope(this);
    Packet* packet = new Packet(packetFlags, SAVESTATESIZE);
    writeFullState(packet);
    packet->rewindToRead();
    return packet;
}

void Server::onConnect(Node* node, ReceivedPacket* from) {
    // The complete state to the new node alone.
    Packet* state = new Packet(PACKET_NETWORK, OUTPACKETSIZE);
    writeFullState(state);
    sendToNode(node, state);
    // The peer plays once it has taken all of it in.
    if (node) node->admissionSequence = node->sequenceOut;
    // Limited with the lines about the CONNECT that admitted it.
    if (!from || from->logsTransportLine()) OQA_LOG(L"Sending initial client state: %d bytes", state->usedLength());
    delete state;
    // What the root creates in answer goes out with the next network tick.
    if (NetRootObject* rootObject = getRoot()) rootObject->server_playerConnected(node);
}

void Server::onDisconnect(Node* node) {
    if (NetRootObject* rootObject = getRoot()) rootObject->server_playerDisconnected(node);
}

void Server::markLastState() {
    // Nodes that are no longer live keep their old mark, which hasDeliveredLastState skips as
    // well.
    for (BasicLink* link = nodes.firstChild; link; link = link->next)
        if (isLive(link)) static_cast<Node*>(link)->lastStateSequence = static_cast<Node*>(link)->sequenceOut;
}

bool Server::hasDeliveredLastState() const {
    for (const BasicLink* link = nodes.firstChild; link; link = link->next) {
        const auto* node = static_cast<const Node*>(link);
        // With a last state at sequence 40, an ackIn of 39 still waits and 40 is enough. With no
        // live nodes the answer is true.
        if (isLive(link) && node->ackIn < node->lastStateSequence) return false;
    }
    return true;
}

// Gives null both before a root exists and for a root of another type, hence the checks in
// onConnect and onDisconnect.
NetRootObject* Server::getRoot() const { return dynamic_cast<NetRootObject*>(root); }
