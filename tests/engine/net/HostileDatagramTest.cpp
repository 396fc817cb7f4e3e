// A game server on a real UDP socket at 127.0.0.1 against peers that write
// datagrams by hand: forged refusals, a peer that never acknowledges, a
// second port claiming a node, and a flood of junk.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/net/NetRole.h"
#include "engine/net/Node.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "game/session/MyRootObjectRPCs.h"
#include "menu/MessageConsole.h"
#include "platform/NetAddress.h"
#include "platform/WideText.h"
#include "support/HostilePeer.h"
#include "support/PortPasser.h"
#include "support/NetworkRig.h"

namespace {

using Bytes = HostilePeer::Bytes;

std::string addressText(const NetAddress& address) { return wideToUtf8(address.toString()); }
// The address without its port, as the log limiter names a source.
std::string ipText(const NetAddress& address) {
    const std::string text = addressText(address);
    return text.substr(0, text.rfind(':'));
}

// The log's lines that hold the text.
std::vector<std::string> logLinesWith(const NetworkRig& net, const std::string& text) {
    std::istringstream lines(net.logText());
    std::vector<std::string> out;
    for (std::string line; std::getline(lines, line);)
        if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
}

// A game server on a UDP socket of its own, ticked one frame at a time on
// the rig's clock.
struct UdpServer {
    NetworkRig net{false};
    std::unique_ptr<GameServer> server;
    double time = 0;

    explicit UdpServer(int32_t seats = 4) {
        server = std::make_unique<GameServer>(L"QV5demo", L"Host", kGameType, seats, nullptr, 5.05);
        server->connection = new NetConnection(NetAddress(L"127.0.0.1", 0));
        server->bOwnsConnection = true;
        server->start();
        THEROLE = nullptr;
    }
    ~UdpServer() {
        server.reset();
        THEROLE = nullptr;
    }
    UdpServer(const UdpServer&) = delete;
    UdpServer& operator=(const UdpServer&) = delete;

    void frame(double seconds = kFrame) {
        net.advance(seconds);
        time += seconds;
        server->tick(time, seconds);
    }
    const NetAddress& address() const { return server->connection->address; }
    Node* node() const { return server->getNodeCount() > 0 ? static_cast<Node*>(server->nodes.firstChild) : nullptr; }
    // The peer admitted as "Mallory".
    bool join(HostilePeer& peer) {
        return peer.isOpen() && server->connection->isOpen() && peer.join(address(), L"Mallory", [this] { frame(); });
    }
    // A payload of the peer's player: its controls record, as the player's
    // own client sends one every network tick. Empty without the record.
    Bytes controlsOf(const HostilePeer& peer) const {
        const MyRootObject* rootObject = rootOf(server.get());
        PlayerInfo* record = rootObject ? rootObject->findPlayerInfoByConnection(peer.uid) : nullptr;
        if (!record) return {};
        Packet payload(PACKET_NETWORK, 256);
        PlayerInfoSendControlsRPC call(record, Vector(), Vector(), false, false, false, 0, 0);
        RoleScope scope(server.get());
        server->queueRPC(&call, &payload);
        return Bytes(payload.buffer, payload.buffer + payload.usedLength());
    }
};

Bytes refuseDatagram(const std::wstring& reason) {
    return HostilePeer::special(NetHost::REFUSE, [&](Packet& p) {
        std::wstring text = reason;
        p.doUString(&text);
    });
}

}  // namespace

// A server asked no one to admit it: a REFUSE, from a stranger or from its
// own client, is logged and changes nothing.
TEST(HostileDatagram, ServerTakesNoRefuse) {
    NetworkRig net(false);
    LocalGameRoles roles(NetAddress(L"127.0.0.1", 0), kGameType);
    double time = 0;
    auto frame = [&] {
        net.advance(kFrame);
        time += kFrame;
        roles.server->tick(time, kFrame);
        roles.client->tick(time, kFrame);
    };
    for (int f = 0; f < 100 && roles.client->bFirstPacket; ++f) frame();
    ASSERT_FALSE(roles.client->bFirstPacket);
    HostilePeer stranger;
    ASSERT_TRUE(stranger.isOpen());
    const NetAddress serverAddress = roles.server->connection->address;
    struct Case {
        const char* name;
        std::function<void()> send;
        NetAddress from;
    };
    const Case cases[] = {
        {"a stranger", [&] { stranger.send(refuseDatagram(L"go away"), serverAddress); }, stranger.address},
        {"its own client", [&] { roles.client->sendRefuse(serverAddress, L"go away"); },
         roles.client->connection->address},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.send();
        for (int f = 0; f < 3; ++f) frame();
        EXPECT_EQ(roles.server->failureText, L"");
        EXPECT_EQ(roles.server->getNodeCount(), 1);
        EXPECT_EQ(roles.client->getNodeCount(), 1);
        EXPECT_EQ(roles.client->exitReason, NetRole::EXIT_NONE);
        EXPECT_TRUE(net.logHas("WARNING: ignored a REFUSE from " + addressText(c.from) + ": a server takes none."));
    }
    EXPECT_FALSE(net.logHas("SERVER failure"));
}

// A peer that keeps its node alive but acknowledges nothing is dropped once
// what the server keeps for it passes a cap: the count of datagrams with
// small payloads, the bytes with large ones.
TEST(HostileDatagram, NeverAcknowledgingPeerIsDroppedAtTheCap) {
    struct Case {
        const char* name;
        // Payloads sent to the peer each frame besides the tick's own, and
        // their size (empty ones only make the cap come sooner).
        int extraPayloads;
        int32_t extraBytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty payloads", 15, 0, "datagrams unacknowledged, past the cap of 32768 datagrams."},
        {"64 KB payloads", 1, 65536, "bytes unacknowledged, past the cap of 12582912 bytes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UdpServer game;
        HostilePeer peer;
        ASSERT_TRUE(game.join(peer));
        // The state sent on admission is acknowledged, and nothing after it;
        // the peer's player sends its controls.
        const int32_t admitted = game.node()->admissionSequence;
        const Bytes controls = game.controlsOf(peer);
        ASSERT_FALSE(controls.empty());
        Packet extra(PACKET_NETWORK, c.extraBytes);
        Bytes filler(static_cast<size_t>(c.extraBytes), 0x5A);
        if (c.extraBytes) extra.doBytes(filler.data(), c.extraBytes);
        int32_t sequence = 0;
        int32_t peakCount = 0;
        int64_t peakBytes = 0;
        int frames = 0;
        for (; frames < 5000 && game.node(); ++frames) {
            // Once a fake second: a payload that keeps the node alive,
            // acknowledging nothing new.
            if (frames % 20 == 0) {
                peer.send(peer.own(++sequence, admitted, controls), game.address());
                peer.drain();
            }
            for (int i = 0; i < c.extraPayloads; ++i) game.server->sendToNode(game.node(), &extra);
            // What is kept when the frame's service looks at it.
            Node* node = game.node();
            peakCount = std::max(peakCount, node->getUnackedCount());
            peakBytes = std::max(peakBytes, node->getUnackedBytes());
            game.frame();
        }
        ASSERT_EQ(game.server->getNodeCount(), 0) << frames << " frames";
        std::printf("[ cap      ] %s: dropped after %d frames, %d datagrams and %lld bytes kept at most\n", c.name,
                    frames, static_cast<int>(peakCount), static_cast<long long>(peakBytes));
        // Dropped at the cap, not before, and not for silence.
        if (c.extraBytes == 0) {
            EXPECT_GT(peakCount, 32768);
            EXPECT_LE(peakCount, 32768 + 16);
        } else {
            // At most one frame's 64 KB (with headers) past 12 MB.
            EXPECT_GT(peakBytes, 12582912);
            EXPECT_LE(peakBytes, 12582912 + 70000);
        }
        EXPECT_FALSE(game.net.logHas("timed out"));
        const auto lines = logLinesWith(game.net, "Dropping the node Mallory at " + addressText(peer.address) + ": ");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
}

// Datagrams carrying a node's UID from another port of its IP: only one that
// passes every check moves the node there, and the move is logged; none of
// the others ends the node or acknowledges anything either.
TEST(HostileDatagram, NodeMovesOnlyOnAValidDatagram) {
    const Bytes payload = {1, 2, 3};
    struct Case {
        const char* name;
        // The datagram, from the joined peer's keys and the server's node.
        std::function<Bytes(const HostilePeer& peer, const Node* node)> datagram;
        bool bMoves;
        // The line, with FROM and AT for the two addresses.
        std::string logged;
    };
    const Case cases[] = {
        // Acknowledging all that was sent: that too counts only with the CRC.
        {"bad CRC",
         [&](const HostilePeer& peer, const Node* node) {
             return HostilePeer::sequenced(peer.uid, 1, node->sequenceOut, payload, true, peer.sessionKey);
         },
         false, "WARNING: received corrupt packet contents (from=FROM, sequence=1)"},
        {"acknowledgement never sent",
         [&](const HostilePeer& peer, const Node*) { return peer.own(1, 100000, payload); }, false,
         "WARNING: ignored a malformed datagram from FROM for the node at AT (acknowledgement of a datagram never "
         "sent)."},
        {"cut short",
         [&](const HostilePeer& peer, const Node*) {
             Bytes cut = peer.own(1, 0, payload);
             cut.pop_back();
             return cut;
         },
         false,
         "WARNING: ignored a malformed datagram from FROM for the node at AT (payload length does not match the "
         "datagram)."},
        {"far ahead of the window", [&](const HostilePeer& peer, const Node*) { return peer.own(5000, 0, payload); },
         false, ""},
        // The CRC-32 a datagram had before the session key.
        {"unkeyed",
         [&](const HostilePeer& peer, const Node*) { return HostilePeer::sequenced(peer.uid, 1, 0, payload); }, false,
         "WARNING: received corrupt packet contents (from=FROM, sequence=1)"},
        {"valid", [&](const HostilePeer& peer, const Node*) { return peer.own(1, 0, payload); }, true,
         "serviceInPacketNormal(): Node Mallory moved from AT to FROM."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A game each: the log lines of one address are limited together.
        UdpServer game;
        HostilePeer peer;
        HostilePeer elsewhere;
        ASSERT_TRUE(elsewhere.isOpen());
        ASSERT_TRUE(game.join(peer));
        Node* node = game.node();
        ASSERT_NE(node, nullptr);
        game.frame();
        peer.drain();
        elsewhere.send(c.datagram(peer, node), game.address());
        game.frame();
        ASSERT_EQ(game.server->getNodeCount(), 1);
        EXPECT_EQ(node->address, c.bMoves ? elsewhere.address : peer.address);
        EXPECT_EQ(node->sequenceIn, c.bMoves ? 1 : 0);
        EXPECT_EQ(node->ackIn, 0);
        // The tick's payload went to where the node is.
        EXPECT_EQ(elsewhere.drain() > 0, c.bMoves);
        EXPECT_EQ(peer.drain() > 0, !c.bMoves);
        std::string logged = c.logged;
        for (const auto& [mark, address] :
             {std::pair{std::string("FROM"), elsewhere.address}, std::pair{std::string("AT"), peer.address}})
            for (size_t at; (at = logged.find(mark)) != std::string::npos;)
                logged.replace(at, mark.size(), addressText(address));
        if (!logged.empty()) {
            EXPECT_TRUE(game.net.logHas(logged)) << logged;
        }
        EXPECT_EQ(logLinesWith(game.net, "moved from").size(), c.bMoves ? 1u : 0u);
    }
}

// 10,000 junk datagrams from one source in 10 seconds: the lines of its
// address's first five datagrams (the peer's join, from the same address,
// had two of them), then at most one count line a second, which together
// account for every datagram.
TEST(HostileDatagram, JunkDatagramsWriteABoundedLog) {
    UdpServer game;
    HostilePeer peer;
    HostilePeer stranger;
    ASSERT_TRUE(stranger.isOpen());
    ASSERT_TRUE(game.join(peer));
    const Bytes junk[] = {
        HostilePeer::special(NetHost::CONNECT),
        {0xFB, 0xFC, 0xFD, 0xFE},
        HostilePeer::special(9),
        HostilePeer::special(NetHost::DISCONNECT,
                             [](Packet& p) {
                                 uint8_t unknownUID[4] = {1, 2, 3, 4};
                                 p.doBytes(unknownUID, 4);
                             }),
        refuseDatagram(L"junk"),
        // Inside the window whatever the peer has sent meanwhile.
        HostilePeer::sequenced(peer.uid, 500, 0, {7, 7, 7}, true),
    };
    const int32_t admitted = game.node()->admissionSequence;
    const Bytes controls = game.controlsOf(peer);
    ASSERT_FALSE(controls.empty());
    const size_t linesBefore = logLinesWith(game.net, "").size();
    const size_t aboutBefore = logLinesWith(game.net, ipText(stranger.address)).size();
    constexpr int kJunk = 10000;
    constexpr int kBatch = 50;
    int32_t sequence = 0;
    for (int sent = 0; sent < kJunk;) {
        for (int i = 0; i < kBatch; ++i, ++sent) stranger.send(junk[sent % std::size(junk)], game.address());
        // The peer plays on, so that its UID is one the server knows.
        if (sent % 1000 == 0) peer.send(peer.own(++sequence, admitted, controls), game.address());
        game.frame();
        stranger.drain();
        peer.drain();
    }
    game.frame(1.0);
    ASSERT_EQ(game.server->getNodeCount(), 1);

    const std::string from = ipText(stranger.address);
    const auto counts = logLinesWith(game.net, "WARNING: ... and ");
    int64_t held = 0;
    for (const std::string& line : counts) {
        const size_t at = line.find("WARNING: ... and ") + 17;
        EXPECT_NE(line.find(" more from " + from + " "), std::string::npos) << line;
        held += std::strtoll(line.c_str() + at, nullptr, 10);
    }
    EXPECT_EQ(held, kJunk - 3);
    EXPECT_GE(counts.size(), 10u);
    EXPECT_LE(counts.size(), 12u);
    // The CONNECT among the first five writes two lines.
    const size_t written = logLinesWith(game.net, "").size() - linesBefore;
    std::printf("[ junk     ] %d datagrams, %zu log lines\n", kJunk, written);
    EXPECT_LE(written, 6u + counts.size());
    EXPECT_LE(logLinesWith(game.net, from).size() - aboutBefore, 6u + counts.size());
}

namespace {

// A game over real sockets, ticked one frame at a time: server, then client.
struct UdpGame {
    NetworkRig net{false};
    LocalGameRoles roles{NetAddress(L"127.0.0.1", 0), kGameType};
    // Another socket of the machine.
    HostilePeer intruder;
    double time = 0;
    // The longest the server's tick of a frame took, in seconds of the wall clock.
    double longestServerTick = 0;

    // Each frame the client's player sends its controls, as a player's
    // client does every network tick.
    void frame() {
        net.advance(kFrame);
        time += kFrame;
        const auto started = std::chrono::steady_clock::now();
        roles.server->tick(time, kFrame);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        longestServerTick = std::max(longestServerTick, took.count());
        steer();
        roles.client->tick(time, kFrame);
    }
    void steer() { sendControls(roles.client.get()); }
    // The node of the other peer at each end, NULL before the ACCEPT.
    Node* atServer() const { return static_cast<Node*>(roles.server->nodes.firstChild); }
    Node* atClient() const { return static_cast<Node*>(roles.client->nodes.firstChild); }
    // Frames until the condition holds, at most `frames`; whether it did.
    bool frameUntil(const std::function<bool()>& done, int frames) {
        for (int f = 0; f < frames && !done(); ++f) frame();
        return done();
    }
};

}  // namespace

namespace {

// The bytes as one datagram from the host's own socket.
void sendFrom(NetHost* host, Bytes bytes, const NetAddress& to) {
    Packet datagram(PACKET_NETWORK, static_cast<int32_t>(bytes.size()));
    datagram.doBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    host->connection->sendRaw(&datagram, to);
}

Bytes raw32(uint32_t value) {
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

// An ACCEPT by one who did not see the CONNECT: a guessed nonce and a key.
Bytes forgedAccept(double version) {
    return HostilePeer::special(NetHost::ACCEPT, [&](Packet& p) {
        std::wstring identity = L"QV5demo";
        double claimed = version;
        p.doUString(&identity, NetHost::MAXNAMELENGTH);
        p.doDoubleAsFloat(&claimed);
        // Server UID, the client's UID, a guessed nonce, a key.
        for (uint32_t word : {0x0BADF00Du, 0x12345678u, 0u, 1u, 2u, 3u, 4u}) {
            Bytes bytes = raw32(word);
            p.doBytes(bytes.data(), 4);
        }
    });
}

}  // namespace

// Datagrams forged from a peer's own address and port (and one from another
// port of its address), by one who did not see the handshake: each is
// refused, the one far ahead never takes the place of the real datagram of
// its number, and both peers go on playing well past it.
TEST(HostileDatagram, ForgedDatagramsLeaveBothPeersPlaying) {
    const Bytes ff8(8, 0xFF);
    auto corrupt = [](const NetAddress& from) {
        return "WARNING: received corrupt packet contents (from=" + addressText(from) + ", sequence=";
    };
    struct Case {
        const char* name;
        // Sent after the client's first CONNECT instead of once it plays.
        bool bDuringJoin;
        // Sends the datagram; the line that tells its refusal.
        std::function<std::string(UdpGame&)> forge;
    };
    const Case cases[] = {
        {"empty, CRC 0, to the server", false,
         [&](UdpGame& g) {
             NetHost* client = g.roles.client.get();
             const Bytes forged = HostilePeer::sequenced(client->hostUID, g.atClient()->sequenceOut + 1, 0, {});
             EXPECT_EQ(forged.size(), 12u);
             sendFrom(client, forged, g.roles.server->connection->address);
             return corrupt(client->connection->address);
         }},
        {"ff x8 under its CRC-32, to the server", false,
         [&](UdpGame& g) {
             NetHost* client = g.roles.client.get();
             const Bytes forged = HostilePeer::sequenced(client->hostUID, g.atClient()->sequenceOut + 1, 0, ff8);
             EXPECT_EQ(forged.size(), 20u);
             sendFrom(client, forged, g.roles.server->connection->address);
             return corrupt(client->connection->address);
         }},
        {"ff x8 under its CRC-32, to the client", false,
         [&](UdpGame& g) {
             NetHost* server = g.roles.server.get();
             const Bytes forged = HostilePeer::sequenced(server->hostUID, g.atServer()->sequenceOut + 1, 0, ff8);
             EXPECT_EQ(forged.size(), 20u);
             sendFrom(server, forged, g.roles.client->connection->address);
             return corrupt(server->connection->address);
         }},
        {"ff x8 500 ahead, to the server", false,
         [&](UdpGame& g) {
             NetHost* client = g.roles.client.get();
             const Bytes forged = HostilePeer::sequenced(client->hostUID, g.atClient()->sequenceOut + 500, 0, ff8);
             sendFrom(client, forged, g.roles.server->connection->address);
             return corrupt(client->connection->address);
         }},
        {"DISCONNECT, to the server", false,
         [&](UdpGame& g) {
             NetHost* client = g.roles.client.get();
             Bytes forged = {0xFB, 0xFC, 0xFD, 0xFE, 0x03, 0x00, 0x00, 0x00};
             const Bytes uid = raw32(client->hostUID);
             forged.insert(forged.end(), uid.begin(), uid.end());
             sendFrom(client, forged, g.roles.server->connection->address);
             return "WARNING: ignored a DISCONNECT from " + addressText(client->connection->address) +
                    " that fails the session's check.";
         }},
        {"DISCONNECT, to the client", false,
         [&](UdpGame& g) {
             NetHost* server = g.roles.server.get();
             Bytes forged = {0xFB, 0xFC, 0xFD, 0xFE, 0x03, 0x00, 0x00, 0x00};
             const Bytes uid = raw32(server->hostUID);
             forged.insert(forged.end(), uid.begin(), uid.end());
             sendFrom(server, forged, g.roles.client->connection->address);
             return "WARNING: ignored a DISCONNECT from " + addressText(server->connection->address) +
                    " that fails the session's check.";
         }},
        {"a valid datagram from another port of the address", false,
         [&](UdpGame& g) {
             EXPECT_TRUE(g.intruder.isOpen());
             const Bytes forged =
                 HostilePeer::sequenced(g.roles.client->hostUID, g.atClient()->sequenceOut + 1, 0, {1, 2, 3});
             g.intruder.send(forged, g.roles.server->connection->address);
             return corrupt(g.intruder.address);
         }},
        {"ACCEPT during the join", true,
         [&](UdpGame& g) {
             NetHost* server = g.roles.server.get();
             sendFrom(server, forgedAccept(5.05), g.roles.client->connection->address);
             return "WARNING: ignored an ACCEPT from " + addressText(server->connection->address) +
                    " that does not answer our CONNECT.";
         }},
        // Neither logged nor shown: the nonce is looked at first.
        {"ACCEPT of a too old server during the join", true,
         [&](UdpGame& g) {
             NetHost* server = g.roles.server.get();
             sendFrom(server, forgedAccept(1.0), g.roles.client->connection->address);
             return "WARNING: ignored an ACCEPT from " + addressText(server->connection->address) +
                    " that does not answer our CONNECT.";
         }},
        {"REFUSE during the join, to the client", true,
         [&](UdpGame& g) {
             NetHost* server = g.roles.server.get();
             sendFrom(server, refuseDatagram(L"Server is full."), g.roles.client->connection->address);
             return "WARNING: ignored a REFUSE from " + addressText(server->connection->address) +
                    " that does not answer our CONNECT.";
         }},
        {"REFUSE, to the client", false,
         [&](UdpGame& g) {
             NetHost* server = g.roles.server.get();
             sendFrom(server, refuseDatagram(L"You were kicked by the admin. Visit example.invalid to appeal."),
                      g.roles.client->connection->address);
             return "WARNING: ignored a REFUSE from " + addressText(server->connection->address) +
                    ": the server has accepted us.";
         }},
        {"REFUSE, to the server", false,
         [&](UdpGame& g) {
             NetHost* client = g.roles.client.get();
             sendFrom(client, refuseDatagram(L"go away"), g.roles.server->connection->address);
             return "WARNING: ignored a REFUSE from " + addressText(client->connection->address) +
                    ": a server takes none.";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UdpGame game;
        // The first CONNECT is out, or the client has its state.
        if (c.bDuringJoin)
            game.frame();
        else
            ASSERT_TRUE(game.frameUntil([&] { return !game.roles.client->bFirstPacket; }, 200));
        ASSERT_EQ(game.roles.client->getNodeCount(), c.bDuringJoin ? 0 : 1);
        const std::string refusal = c.forge(game);
        ASSERT_TRUE(game.frameUntil([&] { return !game.roles.client->bFirstPacket; }, 200));
        Node* atServer = game.atServer();
        Node* atClient = game.atClient();
        ASSERT_NE(atServer, nullptr);
        ASSERT_NE(atClient, nullptr);

        // Both streams go 520 datagrams on, past the one 500 ahead.
        const int32_t clientIn = atClient->sequenceIn;
        const int32_t serverIn = atServer->sequenceIn;
        const bool bPlayedOn = game.frameUntil(
            [&] {
                return game.roles.client->getNodeCount() != 1 || game.roles.server->getNodeCount() != 1 ||
                       (atClient->sequenceIn >= clientIn + 520 && atServer->sequenceIn >= serverIn + 520);
            },
            800);
        EXPECT_TRUE(bPlayedOn);
        EXPECT_EQ(game.roles.client->exitReason, NetRole::EXIT_NONE);
        EXPECT_EQ(game.roles.server->exitReason, NetRole::EXIT_NONE);
        EXPECT_EQ(game.roles.client->failureText, L"");
        // A dropped node is gone: its streams are read only while both are up.
        const bool bBothUp = game.roles.client->getNodeCount() == 1 && game.roles.server->getNodeCount() == 1;
        EXPECT_TRUE(bBothUp);
        if (bBothUp) {
            EXPECT_GE(atClient->sequenceIn, clientIn + 520);
            EXPECT_GE(atServer->sequenceIn, serverIn + 520);
        }
        EXPECT_TRUE(game.net.logHas(refusal)) << refusal;
        EXPECT_FALSE(game.net.logHas("failure:"));
        EXPECT_FALSE(game.net.logHas("Dropping the"));
        EXPECT_FALSE(game.net.logHas("timed out"));
        EXPECT_FALSE(game.net.logHas("moved from"));
        EXPECT_FALSE(game.net.logHas("acknowledgement of a datagram never sent"));
        // Nothing of the session went to the other port.
        EXPECT_EQ(game.intruder.drain(), 0);
    }
}

// Ten CONNECTs from other ports of the machine, repeated every frame, from
// sockets that never answer: none holds a slot, and a real player joins
// within a second.
TEST(HostileDatagram, ForgedConnectsLeaveRoomForAPlayer) {
    UdpGame game;
    std::vector<std::unique_ptr<HostilePeer>> forgers;
    for (int i = 0; i < 10; ++i) {
        forgers.push_back(std::make_unique<HostilePeer>());
        ASSERT_TRUE(forgers.back()->isOpen());
    }
    const Bytes connect = HostilePeer::connect(L"QV5demo", 5.05, L"Forged");
    auto forge = [&] {
        for (const auto& forger : forgers) forger->send(connect, game.roles.server->connection->address);
    };
    // Before the player's first CONNECT, and then with every frame.
    forge();
    int frames = 0;
    for (; frames < 20 && game.roles.client->getNodeCount() == 0; ++frames) {
        game.frame();
        forge();
    }
    EXPECT_EQ(game.roles.client->getNodeCount(), 1) << frames << " frames";
    EXPECT_LE(frames * kFrame, 1.0);
    EXPECT_EQ(game.roles.server->getNodeCount(), 1);
    EXPECT_EQ(game.roles.client->failureText, L"");
}

// A CONNECT and then silence: until well past a node's time-out, the server
// sends the source no more bytes than it received from it.
TEST(HostileDatagram, NeverAnsweringSourceGetsNoMoreThanItSent) {
    // Made once a rig's engine is there: a packet needs one.
    struct Case {
        const char* name;
        std::function<Bytes()> datagram;
    };
    const Case cases[] = {
        {"compatible", [] { return HostilePeer::connect(L"QV5demo", 5.05, L"Mallory"); }},
        {"incompatible game", [] { return HostilePeer::connect(L"X", 5.05, L""); }},
        {"too old", [] { return HostilePeer::connect(L"QV5demo", 1.0, L""); }},
        {"shorter than a challenge", [] { return HostilePeer::special(NetHost::CONNECT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UdpServer game;
        HostilePeer victim;
        ASSERT_TRUE(victim.isOpen());
        const Bytes datagram = c.datagram();
        victim.send(datagram, game.address());
        int64_t received = 0;
        for (int f = 0; f < 160; ++f) {
            game.frame();
            received += victim.drainBytes();
        }
        game.frame(1.0);
        received += victim.drainBytes();
        std::printf("[ reflect  ] %s: %zu bytes in, %lld bytes out\n", c.name, datagram.size(),
                    static_cast<long long>(received));
        EXPECT_LE(received, static_cast<int64_t>(datagram.size()));
        EXPECT_EQ(game.server->getNodeCount(), 0);
    }
}

// A client answers one CHALLENGE per CONNECT it sent, and only its server's:
// forged ones cannot make it send more than it gets.
TEST(HostileDatagram, ClientAnswersOneChallengePerConnect) {
    NetworkRig net(false);
    HostilePeer server;
    HostilePeer stranger;
    ASSERT_TRUE(server.isOpen());
    ASSERT_TRUE(stranger.isOpen());
    GameClient client(L"QV5demo", L"Guest", kGameType, nullptr, 5.05);
    client.connection = new NetConnection(NetAddress(L"127.0.0.1", 0));
    client.bOwnsConnection = true;
    client.start(server.address);
    THEROLE = nullptr;
    double time = 0;
    auto frame = [&] {
        net.advance(kFrame);
        time += kFrame;
        client.tick(time, kFrame);
        THEROLE = nullptr;
    };
    frame();
    Bytes connect;
    ASSERT_TRUE(server.receive(&connect, 2000));
    // The CONNECT's nonce is its last four bytes; a CHALLENGE echoes it.
    ASSERT_GE(connect.size(), 4u);
    const uint32_t nonce = uint32_t{connect[connect.size() - 4]} | uint32_t{connect[connect.size() - 3]} << 8 |
                           uint32_t{connect[connect.size() - 2]} << 16 | uint32_t{connect[connect.size() - 1]} << 24;
    const uint32_t wrongNonce = nonce ^ 1u;
    // Without the echo, or with a wrong one, from the server's own address:
    // ignored, and the server's answer is still to come.
    server.send(HostilePeer::challenge(0x0BADu), client.connection->address);
    server.send(HostilePeer::challenge(0x0BADu, &wrongNonce), client.connection->address);
    for (int i = 0; i < 5; ++i) stranger.send(HostilePeer::challenge(0x11111111u, &nonce), client.connection->address);
    for (int i = 0; i < 5; ++i) server.send(HostilePeer::challenge(0x01020304u, &nonce), client.connection->address);
    // Within the second before the next CONNECT.
    for (int f = 0; f < 10; ++f) frame();
    Bytes answer;
    ASSERT_TRUE(server.receive(&answer, 2000));
    // The CONNECT again, with the cookie after it.
    ASSERT_EQ(answer.size(), connect.size() + 4);
    EXPECT_TRUE(std::equal(connect.begin(), connect.end(), answer.begin()));
    EXPECT_EQ(Bytes(answer.end() - 4, answer.end()), (Bytes{0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(server.drain(), 0);
    EXPECT_EQ(stranger.drain(), 0);
    EXPECT_TRUE(net.logHas("WARNING: ignored a CHALLENGE from " + addressText(stranger.address) + "."));
    EXPECT_TRUE(net.logHas("WARNING: ignored a CHALLENGE from " + addressText(server.address) +
                           " that does not answer our CONNECT."));
}

// A handshaken socket that keeps its node alive with empty datagrams holds
// its slot 10 seconds from its ACCEPT and no longer, whatever it
// acknowledges: it is told and dropped, and its record leaves. One whose
// player sends its controls plays, and keeps its slot.
TEST(HostileDatagram, HandshakenSocketThatDoesNotPlayGivesItsSlotBack) {
    struct Case {
        const char* name;
        bool bAcknowledges;
        bool bPlays;
    };
    const Case cases[] = {
        {"acknowledging nothing", false, false},
        {"acknowledging what it gets", true, false},
        {"sending its player's controls", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UdpServer game;
        HostilePeer peer;
        ASSERT_TRUE(game.join(peer));
        // The ACCEPT went in the join's last frame.
        const double accepted = game.net.now();
        const Bytes payload = c.bPlays ? game.controlsOf(peer) : Bytes{};
        ASSERT_EQ(payload.empty(), !c.bPlays);
        int32_t sequence = 0;
        bool bToldToGo = false;
        // Once a second a datagram that keeps the node alive; every
        // datagram the server sends is read.
        auto frameAndAnswer = [&](int frame) {
            if (frame % 20 == 0 && game.node())
                peer.send(peer.own(++sequence, c.bAcknowledges ? game.node()->sequenceOut : 0, payload),
                          game.address());
            game.frame();
            Bytes datagram;
            while (peer.receive(&datagram))
                if (datagram.size() >= 8 && Bytes(datagram.begin(), datagram.begin() + 8) ==
                                                (Bytes{0xFB, 0xFC, 0xFD, 0xFE, 0x03, 0x00, 0x00, 0x00}))
                    bToldToGo = true;
        };
        int frame = 0;
        for (; game.net.now() < accepted + 9.9; ++frame) {
            frameAndAnswer(frame);
            ASSERT_EQ(game.server->getNodeCount(), 1) << game.net.now() - accepted << " s after the ACCEPT";
        }
        for (; game.net.now() < accepted + 10.2; ++frame) frameAndAnswer(frame);
        const std::string dropped = "Dropping the node Mallory at " + addressText(peer.address) +
                                    ": not a player 10 seconds after its ACCEPT.";
        EXPECT_EQ(game.server->getNodeCount(), c.bPlays ? 1 : 0);
        EXPECT_EQ(game.net.logHas(dropped), !c.bPlays) << dropped;
        EXPECT_EQ(game.net.logHas("Player 'Mallory' left."), !c.bPlays);
        EXPECT_EQ(bToldToGo, !c.bPlays);
        EXPECT_FALSE(game.net.logHas("timed out"));
    }
}

// 20,000 REFUSEs to a client that waits for its server, sent from the
// server's address: the client shows at most the one that answers its
// CONNECT (with the CONNECT's nonce after its text, and a text of at most
// 160 characters), without its control characters (a colour mark the
// status console could not read, a line break that would forge a line of
// the log), and its log grows by a bounded number of lines.
TEST(HostileDatagram, RefusalFloodShowsAtMostOneRefusalPerConnect) {
    struct Case {
        const char* name;
        std::wstring text;
        bool bEchoesNonce;
        const wchar_t* shown;  // nullptr: not shown
    };
    const std::wstring longest(160, L'x');
    const Case cases[] = {
        {"992 characters with the nonce", std::wstring(992, L'x'), true, nullptr},
        {"160 characters with the nonce", longest, true, longest.c_str()},
        {"15 characters without the nonce", std::wstring(15, L'x'), false, nullptr},
        {"control characters with the nonce", L"Full\x1e" L"abcdefgh\nWARNING: forged\t.", true,
         L"FullabcdefghWARNING: forged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkRig net(false);
        HostilePeer server;
        ASSERT_TRUE(server.isOpen());
        GameClient client(L"QV5demo", L"Guest", kGameType, nullptr, 5.05);
        client.connection = new NetConnection(NetAddress(L"127.0.0.1", 0));
        client.bOwnsConnection = true;
        client.start(server.address);
        THEROLE = nullptr;
        net.advance(kFrame);
        client.tick(kFrame, kFrame);
        THEROLE = nullptr;
        // The CONNECT's nonce is its last 4 bytes.
        Bytes connect;
        ASSERT_TRUE(server.receive(&connect, 2000));
        ASSERT_GE(connect.size(), 12u);
        const Bytes nonce(connect.end() - 4, connect.end());
        Bytes refusal = refuseDatagram(c.text);
        if (c.bEchoesNonce) refusal.insert(refusal.end(), nonce.begin(), nonce.end());
        const size_t logBefore = net.logText().size();
        constexpr int kRefusals = 20000;
        constexpr int kBatch = 100;
        for (int sent = 0; sent < kRefusals;) {
            for (int i = 0; i < kBatch; ++i, ++sent) server.send(refusal, client.connection->address);
            // No CONNECT goes meanwhile: the service alone.
            client.service();
        }
        client.service();
        const size_t grown = net.logText().size() - logBefore;
        std::printf("[ refusals ] %s: the log grew by %zu bytes\n", c.name, grown);
        EXPECT_EQ(logLinesWith(net, "CLIENT failure: ").size(), c.shown ? 1u : 0u);
        EXPECT_EQ(client.failureText, c.shown ? L"CLIENT failure: " + std::wstring(c.shown) : L"");
        EXPECT_FALSE(net.logHas("\nWARNING: forged"));
        if (c.shown) {
            ASSERT_NE(client.console, nullptr);
            ASSERT_FALSE(client.console->lines.empty());
            EXPECT_EQ(client.console->lines.back(), c.shown);
        }
        EXPECT_LT(grown, 8192u);
        EXPECT_EQ(client.getNodeCount(), 0);
        EXPECT_EQ(client.exitReason, NetRole::EXIT_NONE);
    }
}

// A player who joined (it holds the session key) sends 1,500 datagrams of
// about 500 bytes, each one remote call repeated as often as it fits: the
// host's log grows by less than 100 KB, a request the host passes on to
// every client is passed on once a datagram at most, and the other player
// plays on.
TEST(HostileDatagram, RepeatedCallsOfAJoinedPlayerLeaveTheOthersPlaying) {
    struct Case {
        const char* name;
        // One copy of the call, from the peer's player record to the other player's.
        std::function<void(NetRole*, PlayerInfo* own, PlayerInfo* other, Packet*)> write;
        // The end of the line of the first copy.
        std::string line;
        // Whether the copies after the first in a datagram ask for lines the
        // packet counts (its first line again, or lines past its three).
        bool bReadsTheRest;
        // The call the host makes on every client for the request (its
        // class index), or -1: made a few times a second at most.
        std::function<int32_t()> echoed = [] { return -1; };
        // Lines the other player's console writes for each datagram: the
        // chat message it shows, a few a second.
        size_t consoleLines = 0;
        // Whether each datagram asks the source's share of the log (a call
        // dropped past its bound a second writes no line of its own).
        bool bEveryDatagramLogs = true;
    };
    const Case cases[] = {
        {"a call clients may not make",
         [](NetRole* server, PlayerInfo* own, PlayerInfo*, Packet* payload) {
             PlayerInfoAddScoreRPC call(own, 1000000);
             server->queueRPC(&call, payload);
         },
         " with the rest of its packet: clients may not request it.", false},
        {"controls of another player",
         [](NetRole* server, PlayerInfo*, PlayerInfo* other, Packet* payload) {
             PlayerInfoSendControlsRPC call(other, Vector(), Vector(), true, true, true, 0, 0);
             server->queueRPC(&call, payload);
         },
         " does not own the target.", true},
        {"chat messages of its own player",
         [](NetRole* server, PlayerInfo* own, PlayerInfo*, Packet* payload) {
             PlayerInfoSendChatMessageRPC call(own, WideString<40>(L"Hello from Mallory"));
             server->queueRPC(&call, payload);
         },
         "Chat message: Hello from Mallory", true, [] { return AddSystemMessageRPC::classRecord.index; }, 1,
         false},
        {"paint colours of its own player",
         [](NetRole* server, PlayerInfo* own, PlayerInfo*, Packet* payload) {
             PlayerInfoRequestPaintColoursRPC call(own, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u);
             server->queueRPC(&call, payload);
         },
         " past what a player makes a second.", false,
         [] { return PlayerInfoSetPaintColoursRPC::classRecord.index; }, 0, false},
    };
    constexpr int kDatagrams = 1500;
    constexpr int kPerFrame = 50;
    constexpr size_t kLargest = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UdpGame game;
        ASSERT_TRUE(game.frameUntil([&] { return !game.roles.client->bFirstPacket; }, 200));
        // From an address of its own: one address holds one seat not yet played.
        HostilePeer peer(0x7F000005u);
        ASSERT_TRUE(peer.isOpen());
        ASSERT_TRUE(peer.join(game.roles.server->connection->address, L"Mallory", [&] { game.frame(); }));
        const MyRootObject* rootObject = rootOf(game.roles.server.get());
        ASSERT_NE(rootObject, nullptr);
        PlayerInfo* own = rootObject->findPlayerInfoByConnection(peer.uid);
        PlayerInfo* other = rootObject->findPlayerInfoByConnection(game.roles.client->hostUID);
        ASSERT_NE(own, nullptr);
        ASSERT_NE(other, nullptr);

        // As many copies as fit in the datagram.
        auto payloadOf = [&](int copies) {
            Packet payload(PACKET_NETWORK, 4096);
            RoleScope scope(game.roles.server.get());
            for (int i = 0; i < copies; ++i) c.write(game.roles.server.get(), own, other, &payload);
            return Bytes(payload.buffer, payload.buffer + payload.usedLength());
        };
        int copies = 1;
        while (payloadOf(copies + 1).size() <= kLargest) ++copies;
        const Bytes payload = payloadOf(copies);

        const size_t logBefore = game.net.logText().size();
        const size_t linesBefore = logLinesWith(game.net, "").size();
        const int32_t clientIn = game.atClient()->sequenceIn;
        const int32_t echoed = c.echoed();
        const int64_t echoedBefore = echoed >= 0 ? game.roles.client->rpcReceived[echoed] : 0;
        game.longestServerTick = 0;
        int32_t sequence = 0;
        int frames = 0;
        for (; sequence < kDatagrams; ++frames) {
            for (int i = 0; i < kPerFrame && sequence < kDatagrams; ++i)
                peer.send(peer.own(++sequence, 0, payload), game.roles.server->connection->address);
            game.frame();
            peer.drain();
        }
        for (int f = 0; f < 30; ++f, ++frames) game.frame();
        const size_t grown = game.net.logText().size() - logBefore;
        const size_t lines = logLinesWith(game.net, "").size() - linesBefore;
        // A few times a second at most, however many copies and datagrams.
        if (echoed >= 0) {
            const int64_t calls = game.roles.client->rpcReceived[echoed] - echoedBefore;
            std::printf("[ repeated ] %s: the other player got %lld calls\n", c.name, static_cast<long long>(calls));
            EXPECT_GE(calls, 1);
            EXPECT_LE(calls, 16);
        }
        std::printf("[ repeated ] %s: %d datagrams of %zu bytes, %d copies each; the log grew by %zu bytes, %zu lines; "
                    "slowest server frame %.1f ms\n",
                    c.name, kDatagrams, payload.size(), copies, grown, lines, game.longestServerTick * 1000.0);
        EXPECT_GE(copies, 10);
        EXPECT_LT(grown, 100u * 1024u);
        // The first few packets' lines, then a count line a second (and the
        // other player's console lines).
        EXPECT_LE(lines, 30u + c.consoleLines * kDatagrams);
        EXPECT_TRUE(game.net.logHas(c.line)) << c.line;
        const std::string counted = " more lines about the packet from " + addressText(peer.address) + ".";
        EXPECT_EQ(game.net.logHas(counted), c.bReadsTheRest);
        EXPECT_EQ(game.net.logHas(" more from " + ipText(peer.address) + " (datagrams not logged)."),
                  c.bEveryDatagramLogs);
        // The real player's own lines are its own: none was held back.
        EXPECT_FALSE(game.net.logHas(" more from " + ipText(game.roles.client->connection->address) + " "));

        // The other player is still in the game, and its state still comes.
        EXPECT_EQ(game.roles.client->exitReason, NetRole::EXIT_NONE);
        EXPECT_EQ(game.roles.client->getNodeCount(), 1);
        EXPECT_NE(game.roles.server->findNodeByUID(game.roles.client->hostUID), nullptr);
        ASSERT_NE(game.atClient(), nullptr);
        EXPECT_GE(game.atClient()->sequenceIn, clientIn + frames / 2);
        EXPECT_FALSE(game.net.logHas("timed out"));
    }
}

// Three sockets that join and leave at once, over and over, asking 60 times
// a second together for ten seconds: the log of the host and its client (one
// file here) grows by less than 100 KB a minute's worth, the client's player
// plays on, and each address is admitted 20 times at most.
TEST(HostileDatagram, JoiningAndLeavingOverAndOverWritesABoundedLog) {
    UdpGame game;
    ASSERT_TRUE(game.frameUntil([&] { return !game.roles.client->bFirstPacket; }, 200));
    const NetAddress server = game.roles.server->connection->address;
    std::vector<std::unique_ptr<HostilePeer>> churners;
    for (uint32_t ip : {0x7F000002u, 0x7F000003u, 0x7F000004u}) {
        churners.push_back(std::make_unique<HostilePeer>(ip));
        ASSERT_TRUE(churners.back()->join(server, L"Churn", [&] { game.frame(); }));
    }
    const size_t logBefore = game.net.logText().size();
    const double start = game.net.now();
    int joins = 0;
    int asked = 0;
    // Each socket that was let in leaves; every frame each asks again with its cookie.
    auto askAgain = [&](const HostilePeer& peer) {
        peer.send(HostilePeer::connect(L"QV5demo", 5.05, L"Churn", &peer.lastCookie), server);
        ++asked;
    };
    for (const auto& peer : churners) {
        peer->send(peer->leave(), server);
        ++joins;
        askAgain(*peer);
    }
    while (game.net.now() < start + 10.0) {
        game.frame();
        for (const auto& peer : churners) {
            Bytes datagram;
            bool bAccepted = false;
            while (peer->receive(&datagram))
                if (peer->takeJoinAnswer(datagram, server, L"Churn")) bAccepted = true;
            if (bAccepted) {
                peer->send(peer->leave(), server);
                ++joins;
            }
            askAgain(*peer);
        }
    }
    const size_t grown = game.net.logText().size() - logBefore;
    std::printf("[ churn    ] %d asked, %d joins and leaves in 10 s: the log grew by %zu bytes\n", asked, joins,
                grown);
    EXPECT_GE(asked, 500);
    EXPECT_LE(joins, 3 * 20);
    EXPECT_LT(grown, 100u * 1024u / 6u);
    EXPECT_EQ(game.roles.client->getNodeCount(), 1);
    EXPECT_TRUE(game.net.logHas("more joins and leaves (not announced)."));
}

namespace {

// A socket that takes a free seat and never plays: it answers the
// handshake, keeps its node alive with an empty datagram once a second, and
// asks again at once whenever it has no seat.
struct SeatCycler {
    HostilePeer peer;
    bool bSeated = false;
    int32_t sequence = 0;
    double lastSent = 0;

    explicit SeatCycler(uint32_t ip) : peer(ip) {}
    void step(const NetAddress& server, double now) {
        Bytes datagram;
        while (peer.receive(&datagram)) {
            if (bSeated && HostilePeer::isDisconnect(datagram)) {
                bSeated = false;
            } else if (!bSeated && peer.takeJoinAnswer(datagram, server, L"Cycler")) {
                bSeated = true;
                sequence = 0;
                lastSent = now;
            }
        }
        if (!bSeated) {
            peer.send(HostilePeer::connect(L"QV5demo", 5.05, L"Cycler"), server);
        } else if (now >= lastSent + 1.0) {
            peer.send(peer.own(++sequence, 0, {}), server);
            lastSent = now;
        }
    }
};

// A player's client at a loopback address, towards the server.
struct JoiningPlayer {
    GameClient client{L"QV5demo", L"Guest", kGameType, nullptr, 5.05};

    JoiningPlayer(uint32_t ip, const NetAddress& server) {
        client.connection = new NetConnection(NetAddress(ip, 0));
        client.bOwnsConnection = true;
        client.start(server);
        THEROLE = nullptr;
    }
    ~JoiningPlayer() { THEROLE = nullptr; }
    JoiningPlayer(const JoiningPlayer&) = delete;
    JoiningPlayer& operator=(const JoiningPlayer&) = delete;

    void frame(double time) {
        sendControls(&client);
        client.tick(time, kFrame);
        THEROLE = nullptr;
    }
    bool isIn() const { return client.getNodeCount() == 1; }
};

}  // namespace

// Sockets that take seats, never play and ask again whenever they are
// dropped, for two minutes: players at 127.0.0.9 try ten times (playing a
// second once in, then leaving), and all of an attempt's players get in
// within 10 s, refused nothing but "Server is full." while they wait, on at
// least 9 of the 10; players behind one
// address all get in. Sockets on more addresses than the game has seats, one
// of them the players' own, keep no player out: a seat held without play
// gives way.
TEST(HostileDatagram, CyclingSocketsLeaveSeatsForPlayers) {
    struct Case {
        const char* name;
        // The last byte of each cycling socket's address, 127.0.0.x.
        std::vector<uint8_t> cyclers;
        int playersPerAttempt;
    };
    const Case cases[] = {
        {"four sockets of one address, one player", {2, 2, 2, 2}, 1},
        {"four sockets of one address, three players of one address", {2, 2, 2, 2}, 3},
        {"sockets on eight addresses, one player", {2, 3, 4, 5, 6, 7, 8, 10}, 1},
        {"sockets on eight addresses and one on the player's own, one player", {2, 3, 4, 5, 6, 7, 8, 10, 9}, 1},
    };
    constexpr uint32_t kPlayersAt = 0x7F000009u;
    constexpr int kAttempts = 10;
    constexpr double kAttemptEvery = 12.0;
    constexpr double kBound = 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UdpServer game;
        std::vector<std::unique_ptr<SeatCycler>> cyclers;
        for (uint8_t last : c.cyclers) {
            cyclers.push_back(std::make_unique<SeatCycler>(0x7F000000u | last));
            ASSERT_TRUE(cyclers.back()->peer.isOpen());
        }
        auto frame = [&](std::vector<std::unique_ptr<JoiningPlayer>>& players) {
            game.frame();
            for (const auto& cycler : cyclers) cycler->step(game.address(), game.net.now());
            for (const auto& player : players) player->frame(game.time);
        };
        int inTime = 0;
        std::string waits;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const double start = game.net.now();
            std::vector<std::unique_ptr<JoiningPlayer>> players;
            for (int p = 0; p < c.playersPerAttempt; ++p)
                players.push_back(std::make_unique<JoiningPlayer>(kPlayersAt, game.address()));
            auto allIn = [&] {
                return std::all_of(players.begin(), players.end(), [](const auto& p) { return p->isIn(); });
            };
            while (!allIn() && game.net.now() < start + kAttemptEvery - 1.5) frame(players);
            const double waited = game.net.now() - start;
            char shown[32];
            std::snprintf(shown, sizeof shown, "%s%.1f", waits.empty() ? "" : ", ", waited);
            waits += shown;
            const bool bRefused = std::any_of(players.begin(), players.end(), [](const auto& p) {
                const std::wstring& failure = p->client.failureText;
                return !failure.empty() && failure.find(L"Server is full.") == std::wstring::npos;
            });
            if (allIn() && waited <= kBound && !bRefused) ++inTime;
            // A second of play, then the players leave.
            const double in = game.net.now();
            while (game.net.now() < in + 1.0) frame(players);
            players.clear();
            std::vector<std::unique_ptr<JoiningPlayer>> none;
            while (game.net.now() < start + kAttemptEvery) frame(none);
        }
        std::printf("[ seats    ] %s: in within %.0f s on %d of %d attempts (s: %s)\n", c.name, kBound, inTime,
                    kAttempts, waits.c_str());
        EXPECT_GE(inTime, 9) << waits;
    }
}

// A full game of sockets that hold their seats without playing: a player's
// CONNECT is held back until the seat held longest is six seconds old, and
// takes it then, within the second its client takes to ask again.
TEST(HostileDatagram, AHeldSeatGivesWayAfterSixSecondsNotBefore) {
    UdpServer game;
    std::vector<std::unique_ptr<SeatCycler>> cyclers;
    for (uint32_t ip : {0x7F000002u, 0x7F000003u, 0x7F000004u, 0x7F000005u}) {
        cyclers.push_back(std::make_unique<SeatCycler>(ip));
        ASSERT_TRUE(cyclers.back()->peer.isOpen());
    }
    double firstSeated = -1;
    auto frame = [&] {
        game.frame();
        for (const auto& cycler : cyclers) {
            cycler->step(game.address(), game.net.now());
            if (cycler->bSeated && firstSeated < 0) firstSeated = game.net.now();
        }
    };
    while (game.server->getNodeCount() < game.server->maxNodes && game.net.now() < 5.0) frame();
    ASSERT_GE(firstSeated, 0.0);
    ASSERT_LT(game.net.now(), firstSeated + 1.0) << "the seats filled too slowly to tell";
    JoiningPlayer player(0x7F000009u, game.address());
    double in = -1;
    while (in < 0 && game.net.now() < firstSeated + 10.0) {
        frame();
        player.frame(game.time);
        if (player.isIn()) in = game.net.now();
    }
    std::printf("[ seats    ] the first seat taken at %.2f s, the player in at %.2f s\n", firstSeated, in);
    ASSERT_GE(in, 0.0) << "the player did not get in";
    EXPECT_GE(in, firstSeated + 6.0 - 0.1);
    EXPECT_LE(in, firstSeated + 6.0 + 1.5);
    EXPECT_TRUE(game.net.logHas(": no seat is free, and none is held without play long enough to give way."));
    EXPECT_TRUE(game.net.logHas(" gives way to 127.0.0.9:"));
}

// A socket that takes a seat and never plays loses it 10 s after its ACCEPT;
// its address then gets no seat for 30 s, though it asks every frame, and
// one after that.
TEST(HostileDatagram, AddressWaitsAfterASeatTakenBack) {
    UdpServer game;
    SeatCycler cycler(0x7F000002u);
    ASSERT_TRUE(cycler.peer.isOpen());
    std::vector<double> seated;
    bool bWasSeated = false;
    while (game.net.now() < 85.0) {
        game.frame();
        cycler.step(game.address(), game.net.now());
        if (cycler.bSeated && !bWasSeated) seated.push_back(game.net.now());
        bWasSeated = cycler.bSeated;
    }
    ASSERT_EQ(seated.size(), 3u);
    EXPECT_NEAR(seated[1] - seated[0], 40.0, 0.3);
    EXPECT_NEAR(seated[2] - seated[1], 40.0, 0.3);
    EXPECT_TRUE(game.net.logHas("Holding back the CONNECT of " + addressText(cycler.peer.address) +
                                ": it waits after a seat taken back for not playing."));
}

// Addresses that pass their seats from port to port, asking from fresh
// ports with cookies fetched ahead: the time a seat is held without play is
// its address's, and a second seat taken back makes the address wait, so a
// player at 127.0.0.9 is in within 10 s on at least 9 of 10 attempts (a
// full game tells it "Server is full." meanwhile, nothing else).
TEST(HostileDatagram, SeatsPassedAmongPortsLeaveSeatsForPlayers) {
    struct Case {
        const char* name;
        int32_t seats;
        std::vector<uint8_t> passers;
    };
    const Case cases[] = {
        {"two seats, two addresses", 2, {2, 3}},
        {"three seats, three addresses", 3, {2, 3, 4}},
        {"one seat, one address", 1, {2}},
    };
    constexpr int kAttempts = 10;
    constexpr double kAttemptEvery = 12.0;
    constexpr double kBound = 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UdpServer game(c.seats);
        std::vector<std::unique_ptr<PortPasser>> passers;
        for (uint8_t last : c.passers) {
            passers.push_back(std::make_unique<PortPasser>(0x7F000000u | last, game.address()));
            ASSERT_TRUE(passers.back()->isOpen());
        }
        std::unique_ptr<JoiningPlayer> player;
        auto frame = [&] {
            game.frame();
            for (const auto& passer : passers) passer->step(game.address(), game.net.now());
            if (player) player->frame(game.time);
        };
        // The addresses take the seats first.
        while (game.net.now() < 3.0) frame();
        int inTime = 0;
        std::string waits;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const double start = game.net.now();
            player = std::make_unique<JoiningPlayer>(0x7F000009u, game.address());
            while (!player->isIn() && game.net.now() < start + kAttemptEvery - 1.5) frame();
            const double waited = game.net.now() - start;
            char shown[32];
            std::snprintf(shown, sizeof shown, "%s%.1f", waits.empty() ? "" : ", ", waited);
            waits += shown;
            const std::wstring& failure = player->client.failureText;
            const bool bRefused = !failure.empty() && failure.find(L"Server is full.") == std::wstring::npos;
            if (player->isIn() && waited <= kBound && !bRefused) ++inTime;
            const double in = game.net.now();
            while (game.net.now() < in + 1.0) frame();
            player.reset();
            while (game.net.now() < start + kAttemptEvery) frame();
        }
        std::printf("[ seats    ] %s: in within %.0f s on %d of %d attempts (s: %s)\n", c.name, kBound, inTime,
                    kAttempts, waits.c_str());
        EXPECT_GE(inTime, 9) << waits;
    }
}

// A joiner slow to its first controls (a loaded machine taking in the
// game's state) keeps the one seat of a game for 5 s against a player who
// asks all along; that player is told "Server is full." while it waits.
TEST(HostileDatagram, AJoinerSlowToItsFirstControlsKeepsItsSeat) {
    struct Case {
        const char* name;
        // Seconds the slow joiner's program is stuck in one frame after its
        // ACCEPT (under the 5 s of silence that drop any peer); it runs its
        // frames, acknowledging what it gets, from then to its first
        // controls at 5 s.
        double stuckFor;
    };
    const Case cases[] = {
        {"taking in its state frame by frame", 0.0},
        {"stuck in one long frame first", 4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UdpServer game(1);
        JoiningPlayer slow(0x7F000009u, game.address());
        while (!slow.isIn() && game.net.now() < 3.0) {
            game.frame();
            slow.frame(game.time);
        }
        ASSERT_TRUE(slow.isIn());
        const double accepted = game.net.now();
        JoiningPlayer other(0x7F00000Au, game.address());
        auto frame = [&](bool bSlowPlays) {
            game.frame();
            if (bSlowPlays) {
                slow.frame(game.time);
            } else if (game.net.now() >= accepted + c.stuckFor) {
                slow.client.tick(game.time, kFrame);
                THEROLE = nullptr;
            }
            other.frame(game.time);
        };
        while (game.net.now() < accepted + 5.0) frame(false);
        while (game.net.now() < accepted + 8.0) frame(true);
        EXPECT_TRUE(slow.isIn());
        EXPECT_EQ(slow.client.exitReason, NetRole::EXIT_NONE);
        EXPECT_FALSE(other.isIn());
        EXPECT_NE(other.client.failureText.find(L"Server is full."), std::wstring::npos)
            << wideToUtf8(other.client.failureText);
    }
}

// A socket that joins and leaves over and over from one address, asking
// again every frame, for 70 s: it is admitted 20 times in a minute, each
// with the game's whole state, and again once the minute is up.
TEST(HostileDatagram, JoinsOfOneAddressAreBoundedPerMinute) {
    UdpServer game;
    HostilePeer churner(0x7F000002u);
    ASSERT_TRUE(churner.isOpen());
    const NetAddress server = game.address();
    churner.send(HostilePeer::connect(L"QV5demo", 5.05, L"Churn"), server);
    std::vector<double> admitted;
    int64_t received = 0;
    while (game.net.now() < 70.0) {
        game.frame();
        Bytes datagram;
        bool bAccepted = false;
        while (churner.receive(&datagram)) {
            received += static_cast<int64_t>(datagram.size());
            if (churner.takeJoinAnswer(datagram, server, L"Churn")) bAccepted = true;
        }
        if (bAccepted) {
            admitted.push_back(game.net.now());
            churner.send(churner.leave(), server);
        }
        if (churner.lastCookie)
            churner.send(HostilePeer::connect(L"QV5demo", 5.05, L"Churn", &churner.lastCookie), server);
    }
    const auto inFirstMinute = std::count_if(admitted.begin(), admitted.end(), [](double t) { return t < 60.0; });
    std::printf("[ churn    ] one address: %zu admissions in 70 s, %lld bytes to it\n", admitted.size(),
                static_cast<long long>(received));
    EXPECT_EQ(inFirstMinute, 20);
    EXPECT_GT(admitted.size(), 20u);
    EXPECT_LE(admitted.size(), 40u);
}
