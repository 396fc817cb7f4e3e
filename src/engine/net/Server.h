#pragma once
// The server's role: owns the world, creates the root object, answers each
// joining client with the complete state and tells the root object when
// players join or leave. The game derives its server role from it.
#include <cstdint>
#include <string>

#include "engine/net/NetRole.h"

class NetRootObject;
class ReceivedPacket;

class Server : public NetRole {
public:
    // Size of a packet written by saveState.
    static constexpr int32_t SAVESTATESIZE = 1048576;

    // Draws its own host UID, never the datagram marker.
    Server(const std::wstring& identity, const std::wstring& playerName, int32_t gameType, int32_t maxClients,
           double version, double netTickPeriod);
    ~Server() override;

    // Without a packet: the root from createRoot under UID 1, then its start
    // and netPostReplicate. With a state written by saveState: the objects
    // are restored (no new registrations meanwhile) and post-replicated.
    // False when the saved state was malformed (logged).
    bool start(Packet* savedState = nullptr);
    // The complete state in a new packet with the given flags, rewound for
    // reading; the caller owns it.
    Packet* saveState(int32_t packetFlags);

    // A client was accepted: the complete state to it alone, then the root's
    // player-joined operation.
    void onConnect(Node* node, ReceivedPacket* from) override;
    void onDisconnect(Node* node) override;

    // The game is over: what each peer has been sent is its last state.
    void markLastState();
    // Every live peer has acknowledged its last state (one that left has
    // nothing more to take).
    bool hasDeliveredLastState() const;

    // The game's root object.
    virtual NetRootObject* createRoot() = 0;

    // The root as the role's root object (NULL before start).
    NetRootObject* getRoot() const;
};
