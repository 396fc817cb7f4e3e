#pragma once
// A client's role: connects to a server, receives the world and thereafter
// mirrors it. The game derives its client role from it.
#include <cstdint>
#include <string>

#include "engine/net/NetRole.h"
#include "platform/NetAddress.h"

class ReceivedPacket;

class Client : public NetRole {
public:
    // Seconds between CONNECT datagrams.
    static constexpr double CONNECTINTERVAL = 1.0;

    NetAddress serverAddress;
    // When the next CONNECT goes out.
    double nextConnectTime = 0;
    // No packet has been processed yet.
    bool bFirstPacket = true;
    // When the server last refused our CONNECT (OqaNetwork time); negative
    // before a refusal. A refusing server is there: it answers.
    double lastRefusalTime = -1.0;

    // One node: the server.
    Client(const std::wstring& identity, const std::wstring& playerName, int32_t gameType, double version,
           double netTickPeriod);
    ~Client() override;

    // Stores the address; CONNECT datagrams follow from the tick. The
    // connection must be attached first (fatal otherwise).
    void start(const NetAddress& address);

    // The role's tick, then a CONNECT once a second until the server has
    // accepted, then the emergency keys (Control, Alt and X).
    void tick(double time, double delta) override;
    // Ends the CONNECT datagrams.
    void onConnect(Node* node, ReceivedPacket* from) override;
    // The server went away: EXIT_DISCONNECTED, unless the client already
    // has its exit reason.
    void onDisconnect(Node* node) override;
    // After the very first packet, netPostReplicateLate on every object once.
    void processPacket(Packet* packet) override;
    // A refusal: noted in lastRefusalTime; the game's client shows it.
    void onConnectionFailed(const std::wstring& reason) override;
    // CHALLENGE, ACCEPT and REFUSE count only from the server's address;
    // while it is the broadcast address, from any source on its port, and
    // the source of the first ACCEPT (one that answers our CONNECT) becomes
    // the server's address: nothing else moves the CONNECTs elsewhere.
    bool isServerSource(const NetAddress& source, int32_t type) override;
};
