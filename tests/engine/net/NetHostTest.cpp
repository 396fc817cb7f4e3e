#include "engine/net/NetHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/net/EmulatedPacket.h"
#include "engine/net/NetConnection.h"
#include "engine/net/Node.h"
#include "platform/NetAddress.h"
#include "platform/WideText.h"
#include "support/NetworkRig.h"

namespace {

// A host on its own emulated connection that notes what it is told.
class WatchedHost : public NetHost {
public:
    std::vector<std::wstring> failures;
    int connects = 0;
    int disconnects = 0;
    bool bBroadcastClient = false;
    NetAddress serverAddress;
    // Every node counts as a player's (hasPlayer) when set.
    bool bNodesPlay = false;

    WatchedHost(const std::wstring& identity, const std::wstring& name, bool bServer, double version,
                int32_t maxNodes_)
        : NetHost(identity, name, 2, bServer, version) {
        maxNodes = maxNodes_;
        if (bServer) hostUID = drawHostUID();
        connection = new NetConnection(NetAddress(L"localhost", 0));
        bOwnsConnection = true;
    }
    void onConnect(Node*, ReceivedPacket*) override { ++connects; }
    bool hasPlayer(Node* node) override { return bNodesPlay || NetHost::hasPlayer(node); }
    void onDisconnect(Node*) override { ++disconnects; }
    void onConnectionFailed(const std::wstring& reason) override { failures.push_back(reason); }
    bool isServerSource(const NetAddress& source, int32_t) override {
        return bServer || serverAddress.getIP() == 0xFFFFFFFFu || source == serverAddress;
    }
    Node* firstNode() const { return static_cast<Node*>(nodes.firstChild); }
};

std::unique_ptr<WatchedHost> makeServer(int32_t maxNodes = 4, double version = 5.05,
                                        const std::wstring& identity = L"QV5demo") {
    return std::make_unique<WatchedHost>(identity, L"Host", true, version, maxNodes);
}

std::unique_ptr<WatchedHost> makeClient(const std::wstring& name = L"Pilot", double version = 5.05,
                                        const std::wstring& identity = L"QV5demo") {
    return std::make_unique<WatchedHost>(identity, name, false, version, 1);
}

// CONNECT, the server's answer, the client's reading of it.
void handshake(WatchedHost& server, WatchedHost& client) {
    client.serverAddress = server.connection->address;
    client.sendConnect(server.connection->address);
    server.service();
    client.service();
}

// A connection-level datagram from `from` to `to` with the bytes written by fn.
template <class Fn>
void sendCrafted(NetConnection& from, const NetAddress& to, Fn fn) {
    Packet packet(PACKET_NETWORK, 64);
    uint8_t marker[4] = {0xFB, 0xFC, 0xFD, 0xFE};
    packet.doBytes(marker, 4);
    fn(packet);
    from.sendRaw(&packet, to);
}

void rawInt(Packet& p, uint32_t v) {
    uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    p.doBytes(bytes, 4);
}

// The host serviced every frame for the seconds, as a running game does.
void serviceFor(NetworkRig& net, WatchedHost& host, double seconds) {
    constexpr double kServiceFrame = 0.05;
    for (double t = 0; t < seconds; t += kServiceFrame) {
        net.advance(kServiceFrame);
        host.service();
    }
}

}  // namespace

// Identity, version and room decide; the refusal texts are the server's.
TEST(NetHost, HandshakeAdmitsOrRefuses) {
    struct Case {
        const wchar_t* serverIdentity;
        double serverVersion;
        const wchar_t* clientIdentity;
        double clientVersion;
        bool bAccepted;
        const wchar_t* refusal;
    };
    const Case cases[] = {
        {L"QV5demo", 5.05, L"QV5demo", 5.05, true, L""},
        {L"QV5demo", 5.05, L"QV5demo", 5.03, true, L""},
        {L"QV5", 5.05, L"QV5", 5.05, true, L""},
        {L"QV5demo", 5.05, L"QV5", 5.05, false, L"Incompatible game."},
        {L"QV5", 5.05, L"QV5demo", 5.05, false, L"Incompatible game."},
        {L"QV5demo", 5.05, L"XYZdemo", 5.05, false, L"Incompatible game."},
        {L"QV5demo", 5.05, L"QV5demo", 5.02, false, L"You need at least version 5.03 of the game (you have 5.02)."},
        {L"QV5demo", 5.02, L"QV5demo", 5.05, false, L"Server must be at least version 5.03 of the game (it's 5.02)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(std::wstring(c.clientIdentity) + L" to " + c.serverIdentity));
        NetworkRig net;
        auto server = makeServer(4, c.serverVersion, c.serverIdentity);
        auto client = makeClient(L"Pilot", c.clientVersion, c.clientIdentity);
        handshake(*server, *client);
        EXPECT_EQ(client->getNodeCount(), c.bAccepted ? 1 : 0);
        EXPECT_EQ(client->connects, c.bAccepted ? 1 : 0);
        ASSERT_EQ(client->failures.size(), c.bAccepted ? 0u : 1u);
        if (!c.bAccepted) {
            EXPECT_EQ(client->failures[0], c.refusal);
        }
        if (c.bAccepted) {
            // Each side knows the other's UID.
            Node* onServer = server->firstNode();
            ASSERT_NE(onServer, nullptr);
            EXPECT_EQ(client->firstNode()->nodeUID, server->hostUID);
            EXPECT_EQ(client->hostUID, onServer->nodeUID);
            EXPECT_EQ(client->firstNode()->name, L"ServerPlayer");
            EXPECT_EQ(onServer->name, L"Pilot");
            EXPECT_EQ(onServer->address, client->connection->address);
            EXPECT_EQ(server->connects, 1);
        }
    }
}

TEST(NetHost, FullServerRefusesAndIgnoresRepeatedConnect) {
    NetworkRig net;
    auto server = makeServer(1);
    auto first = makeClient(L"A");
    auto second = makeClient(L"B");
    handshake(*server, *first);
    ASSERT_EQ(server->getNodeCount(), 1);
    handshake(*server, *second);
    ASSERT_EQ(second->failures.size(), 1u);
    EXPECT_EQ(second->failures[0], L"Server is full.");
    EXPECT_TRUE(net.logHas("S       serviceInPacketSpecial |   Sending FULL to 127.0.0.1:3"));
    // The connected client's own CONNECT again, once the server has heard
    // from it: no answer.
    Packet hello(PACKET_NETWORK, 16);
    int32_t word = 7;
    hello.doInt(&word);
    first->sendToNode(first->firstNode(), &hello);
    server->service();
    first->sendConnect(server->connection->address);
    server->service();
    EXPECT_EQ(net.network->getEmulatedQueueLength(), 0);
    EXPECT_TRUE(net.logHas("serviceInPacketSpecial |   127.0.0.1:2 already exists"));
    EXPECT_EQ(server->getNodeCount(), 1);
}

TEST(NetHost, NodeNamesAreMadeUnique) {
    NetworkRig net;
    auto server = makeServer(32);
    struct Case {
        const wchar_t* asked;
        const wchar_t* given;
    };
    std::vector<Case> cases = {{L"Pilot", L"Pilot"}, {L"Pilot", L"Pilot-1"}, {L"", L"Anonymous"},
                               {L"", L"Anonymous-1"}};
    for (int i = 2; i <= 15; ++i) cases.push_back({L"Pilot", nullptr});
    // With Pilot and Pilot-1 .. Pilot-15 taken, the last candidate anyway.
    cases.push_back({L"Pilot", L"Pilot-15"});
    uint16_t port = 100;
    for (const Case& c : cases) {
        Packet datagram(PACKET_NETWORK, 0);
        datagram.address = NetAddress(0x0A000001u, port++);
        Node* node = server->addNode(&datagram, c.asked);
        if (c.given) {
            EXPECT_EQ(node->name, c.given);
        }
    }
}

TEST(NetHost, DisconnectMatchesUidAddressAndPort) {
    NetworkRig net;
    auto server = makeServer();
    auto client = makeClient();
    handshake(*server, *client);
    Node* node = server->firstNode();
    ASSERT_NE(node, nullptr);
    NetConnection stranger(NetAddress(L"localhost", 0));
    struct Case {
        NetConnection* from;
        uint32_t uid;
        bool bDropped;
    };
    const Case cases[] = {
        {&stranger, node->nodeUID, false},         // same IP, another port
        {client->connection, node->nodeUID + 1, false},
        {client->connection, node->nodeUID, true},
    };
    for (const Case& c : cases) {
        sendCrafted(*c.from, server->connection->address, [&](Packet& p) {
            rawInt(p, NetHost::DISCONNECT);
            rawInt(p, c.uid);
        });
        server->service();
        EXPECT_EQ(server->getNodeCount(), c.bDropped ? 0 : 1);
        EXPECT_EQ(server->disconnects, c.bDropped ? 1 : 0);
    }
    EXPECT_TRUE(net.logHas("SERVER: New DISCONNECT notify from 127.0.0.1:2"));
}

// A host going away tells its peers.
TEST(NetHost, DestructionSendsDisconnect) {
    NetworkRig net;
    auto server = makeServer();
    auto client = makeClient();
    handshake(*server, *client);
    client.reset();
    server->service();
    EXPECT_EQ(server->getNodeCount(), 0);
    EXPECT_EQ(server->disconnects, 1);
}

// Short, cut or oversized fields are dropped with a log line and no answer.
TEST(NetHost, MalformedConnectionDatagramsAreDropped) {
    NetworkRig net;
    auto server = makeServer();
    NetConnection stranger(NetAddress(L"localhost", 0));
    const std::wstring longName(40, L'x');
    struct Case {
        const char* name;
        std::function<void(Packet&)> write;
        const char* logged;
    };
    const Case cases[] = {
        {"marker only", [](Packet&) {}, "WARNING: dropped a datagram without its type"},
        {"unknown type", [](Packet& p) { rawInt(p, 5); }, "WARNING: dropped a datagram of unknown type 5"},
        {"CONNECT without fields", [](Packet& p) { rawInt(p, NetHost::CONNECT); },
         "WARNING: dropped a malformed CONNECT datagram"},
        {"CONNECT without a name",
         [](Packet& p) {
             rawInt(p, NetHost::CONNECT);
             std::wstring id = L"QV5demo";
             double v = 5.05;
             p.doUString(&id);
             p.doDoubleAsFloat(&v);
         },
         "WARNING: dropped a malformed CONNECT datagram"},
        {"CONNECT with a long name",
         [&](Packet& p) {
             rawInt(p, NetHost::CONNECT);
             std::wstring id = L"QV5demo";
             double v = 5.05;
             std::wstring name = longName;
             p.doUString(&id);
             p.doDoubleAsFloat(&v);
             p.doUString(&name);
         },
         "WARNING: dropped a malformed CONNECT datagram"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sendCrafted(stranger, server->connection->address, c.write);
        server->service();
        EXPECT_EQ(server->getNodeCount(), 0);
        EXPECT_EQ(stranger.receive(), nullptr);
        EXPECT_TRUE(net.logHas(c.logged));
    }
}

// ACCEPT and REFUSE count only from the server; a broadcasting client
// takes the first ACCEPT and keeps that server.
TEST(NetHost, ClientTakesAnswersOnlyFromItsServer) {
    NetworkRig net;
    auto server = makeServer();
    auto impostor = makeServer();
    auto client = makeClient();
    client->serverAddress = server->connection->address;
    // The impostor answers a CONNECT the client never sent it.
    client->sendConnect(impostor->connection->address);
    impostor->service();
    impostor->sendRefuse(client->connection->address, L"go away");
    client->service();
    EXPECT_EQ(client->getNodeCount(), 0);
    EXPECT_TRUE(client->failures.empty());
    EXPECT_TRUE(net.logHas("WARNING: ignored an ACCEPT from 127.0.0.1:2, which is not the server."));

    auto lan = makeClient(L"Lan");
    lan->serverAddress = NetAddress(0xFFFFFFFFu, 23016);
    lan->sendConnect(impostor->connection->address);
    impostor->service();
    lan->service();
    EXPECT_EQ(lan->getNodeCount(), 1);
}

// A client's CONNECT that the server took, its ACCEPT lost on the way.
static void connectAndLoseTheAccept(NetworkRig& net, WatchedHost& server, WatchedHost& client) {
    client.serverAddress = server.connection->address;
    const int32_t nodes = server.getNodeCount();
    client.sendConnect(server.connection->address);
    server.service();
    net.network->emulatedQueue.deleteAllChildren();
    ASSERT_EQ(server.getNodeCount(), nodes + 1);
}

// A lost ACCEPT (an in-process datagram outlived by a long frame): the
// client's next CONNECT is answered with the same ACCEPT, and the node stays.
TEST(NetHost, LostAcceptIsSentAgainAtTheNextConnect) {
    NetworkRig net;
    auto server = makeServer();
    auto client = makeClient();
    connectAndLoseTheAccept(net, *server, *client);
    const uint32_t given = server->firstNode()->nodeUID;
    net.advance(1.5);
    client->sendConnect(server->connection->address);
    server->service();
    EXPECT_TRUE(net.logHas("serviceInPacketSpecial |   127.0.0.1:2 already exists"));
    client->service();
    ASSERT_EQ(client->getNodeCount(), 1);
    EXPECT_EQ(client->hostUID, given);
    EXPECT_EQ(client->firstNode()->nodeUID, server->hostUID);
    EXPECT_EQ(server->getNodeCount(), 1);
    EXPECT_EQ(server->connects, 1);
    EXPECT_EQ(server->disconnects, 0);
}

// A CONNECT repeated 1,000 times in a second by each source whose node has
// not been heard from: the ACCEPT goes again four times a second at most to
// each, whatever the others send, and its line is limited with the others
// about the source.
TEST(NetHost, RepeatedConnectDrawsAPacedAccept) {
    for (const int clients : {1, 2}) {
        SCOPED_TRACE(clients);
        NetworkRig net;
        auto server = makeServer();
        // Seats held without play are not at issue here: the server's
        // nodes count as playing, so that both sockets of one address hold one.
        server->bNodesPlay = true;
        std::vector<std::unique_ptr<WatchedHost>> sources;
        for (int c = 0; c < clients; ++c) {
            sources.push_back(makeClient(c == 0 ? L"Pilot" : L"Wingman"));
            connectAndLoseTheAccept(net, *server, *sources.back());
        }
        ASSERT_EQ(server->getNodeCount(), clients);
        std::vector<int> accepts(clients, 0);
        for (int frame = 0; frame < 20; ++frame) {
            net.advance(0.05);
            for (int i = 0; i < 50; ++i)
                for (auto& source : sources) source->sendConnect(server->connection->address);
            server->service();
            for (BasicLink* l = net.network->emulatedQueue.firstChild; l; l = l->next) {
                const auto* d = static_cast<EmulatedPacket*>(l);
                if (d->length < 8 || d->bytes[4] != NetHost::ACCEPT) continue;
                for (int c = 0; c < clients; ++c)
                    if (d->receiver == sources[c]->connection->address) ++accepts[c];
            }
            net.network->emulatedQueue.deleteAllChildren();
        }
        for (int c = 0; c < clients; ++c) {
            EXPECT_GE(accepts[c], 3) << "client " << c;
            EXPECT_LE(accepts[c], 5) << "client " << c;
        }
        std::istringstream lines(net.logText());
        int again = 0;
        for (std::string line; std::getline(lines, line);) again += line.find("Sending ACCEPT again") != std::string::npos;
        EXPECT_LE(again, 5 * clients);
        EXPECT_EQ(server->getNodeCount(), clients);
    }
}

// A client that never answers: its node times out after 5 s, and the next
// CONNECT is admitted afresh.
TEST(NetHost, SilentNewNodeTimesOut) {
    NetworkRig net;
    auto server = makeServer();
    auto client = makeClient();
    client->sendConnect(server->connection->address);
    server->service();
    net.network->emulatedQueue.deleteAllChildren();
    ASSERT_EQ(server->getNodeCount(), 1);
    serviceFor(net, *server, 4.0);
    EXPECT_EQ(server->getNodeCount(), 1);
    serviceFor(net, *server, 1.5);
    EXPECT_EQ(server->getNodeCount(), 0);
    EXPECT_EQ(server->disconnects, 1);
    EXPECT_TRUE(net.logHas("timed out"));
    handshake(*server, *client);
    EXPECT_EQ(client->getNodeCount(), 1);
}

TEST(NetHost, PlaybackCountsOneNode) {
    NetworkRig net;
    NetHost host(L"QV5demo", L"Me", 4, false, 5.05);
    EXPECT_EQ(host.getNodeCount(), 1);
    EXPECT_EQ(host.nodes.getChildCount(), 0u);
}

TEST(NetHost, HostUIDIsNeverTheMarker) {
    for (int i = 0; i < 1000; ++i) EXPECT_NE(NetHost::drawHostUID(), 0xFEFDFCFBu);
}

// A stall of this program (no service for 6 s: a loaded machine, a sleep) is
// not its peer's silence: what the peer sent meanwhile is read before the
// peer is judged, and a peer that said nothing gets its whole time again
// from the end of the stall. Real UDP, where nothing waiting expires.
TEST(NetHost, AStallOfThisProgramIsNotThePeersSilence) {
    struct Case {
        const char* name;
        bool bPeerSendsDuringStall;
        double silenceAfterStall;
        bool bDropped;
    };
    const Case cases[] = {
        {"the peer sent during the stall", true, 4.5, false},
        {"the peer was silent through the stall", false, 4.5, false},
        {"the peer stays silent past the time-out", false, 5.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkRig net(false);
        auto server = makeServer();
        auto client = makeClient();
        // CONNECT, CHALLENGE, CONNECT with the cookie, ACCEPT.
        client->serverAddress = server->connection->address;
        client->sendConnect(server->connection->address);
        for (int i = 0; i < 10 && client->getNodeCount() == 0; ++i) {
            server->service();
            client->service();
        }
        ASSERT_EQ(client->getNodeCount(), 1);
        serviceFor(net, *client, 0.5);
        // The client's process stands still for 6 s.
        net.advance(3.0);
        if (c.bPeerSendsDuringStall) {
            Packet payload(PACKET_NETWORK, 16);
            int32_t value = 7;
            payload.doInt(&value);
            server->sendToNode(server->firstNode(), &payload);
        }
        net.advance(3.0);
        client->service();
        EXPECT_EQ(client->getNodeCount(), 1);
        EXPECT_TRUE(net.logHas("No network service for 6.0 s"));
        serviceFor(net, *client, c.silenceAfterStall);
        EXPECT_EQ(client->getNodeCount(), c.bDropped ? 0 : 1);
        EXPECT_EQ(net.logHas("timed out"), c.bDropped);
    }
}
