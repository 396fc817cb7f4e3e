#pragma once
// The base of the network roles: this machine's host in a game, holding the
// connection and the peers. So far it carries only what the roles need; the
// connection, the peer nodes and the handshake are not written yet, so
// nothing is sent or received and the node list stays empty.
#include <cstdint>
#include <string>

#include "engine/core/object/OqaBase.h"

class NetAddress;
class NetConnection;
class Node;
class Packet;

class NetHost : public OqaBase {
public:
    // Set by the creator after construction.
    NetConnection* connection = nullptr;
    bool bOwnsConnection = false;
    // This host's own host UID.
    uint32_t hostUID = 0;
    // 0 and 1: games on one machine; 2 and up: network games; 4: playback.
    int32_t gameType;
    // Most peers accepted.
    int32_t maxNodes = 0;
    // Seconds of silence after which a node is dropped.
    double nodeTimeout = 5.0;
    bool bServer;
    // Sent in CONNECT and ACCEPT.
    std::wstring identity;
    double version;
    std::wstring playerName;

    NetHost(const std::wstring& identity, const std::wstring& playerName, int32_t gameType, bool bServer,
            double version);
    ~NetHost() override;

    // After a node was admitted.
    virtual void onConnect(Node* node);
    // Before a node is deleted.
    virtual void onDisconnect(Node* node);
    // Every complete received payload.
    virtual void processPacket(Packet* packet);
    // A refusal, with its reason text.
    virtual void onConnectionFailed(const std::wstring& reason);
    // Just before a node is created for the sender of a datagram.
    virtual void onBeforeAddNode(Packet* packet, const std::wstring& name);

    // Takes in the waiting datagrams and hands complete payloads to
    // processPacket; nothing arrives without a connection.
    void service();
    // The payload to every live node, or to one node.
    void sendToAll(Packet* packet);
    void sendToNode(Node* node, Packet* packet);
    // A CONNECT datagram to the server.
    void sendConnect(const NetAddress& serverAddress);
    // Ends the peer: onDisconnect, then the node goes. A NULL node (a payload
    // handed over without a connection) only gets onDisconnect.
    void dropNode(Node* node);
    // 1 in playback (game type 4), else the number of nodes.
    int getNodeCount() const;
};
