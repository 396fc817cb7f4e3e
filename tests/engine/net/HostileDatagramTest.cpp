// A game server on a real UDP socket at 127.0.0.1 against peers that write
// datagrams by hand: forged refusals, a peer that never acknowledges, a
// second port claiming a node, and a flood of junk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/net/Node.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "platform/NetAddress.h"
#include "platform/WideText.h"
#include "support/HostilePeer.h"
#include "support/NetworkRig.h"

namespace {

using Bytes = HostilePeer::Bytes;

std::string addressText(const NetAddress& address) { return wideToUtf8(address.toString()); }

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

    UdpServer() {
        server = std::make_unique<GameServer>(L"QV5demo", L"Host", kGameType, 4, nullptr, 5.05);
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
        Packet extra(PACKET_NETWORK, c.extraBytes);
        Bytes filler(static_cast<size_t>(c.extraBytes), 0x5A);
        if (c.extraBytes) extra.doBytes(filler.data(), c.extraBytes);
        int32_t sequence = 0;
        int32_t peakCount = 0;
        int64_t peakBytes = 0;
        int frames = 0;
        for (; frames < 5000 && game.node(); ++frames) {
            // Once a fake second: a payload that keeps the node alive,
            // acknowledging nothing.
            if (frames % 20 == 0) {
                peer.send(HostilePeer::sequenced(peer.uid, ++sequence, 0, {}), game.address());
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
    UdpServer game;
    HostilePeer peer;
    HostilePeer elsewhere;
    ASSERT_TRUE(elsewhere.isOpen());
    ASSERT_TRUE(game.join(peer));
    Node* node = game.node();
    ASSERT_NE(node, nullptr);
    game.frame();
    peer.drain();
    const std::string from = addressText(elsewhere.address);
    const std::string at = addressText(peer.address);
    const Bytes payload = {1, 2, 3};
    Bytes cut = HostilePeer::sequenced(peer.uid, 1, 0, payload);
    cut.pop_back();
    struct Case {
        const char* name;
        Bytes datagram;
        bool bMoves;
        std::string logged;
    };
    const Case cases[] = {
        // Acknowledging all that was sent: that too counts only with the CRC.
        {"bad CRC", HostilePeer::sequenced(peer.uid, 1, node->sequenceOut, payload, true), false,
         "WARNING: received corrupt packet contents (from=" + from + ", sequence=1)"},
        {"acknowledgement never sent", HostilePeer::sequenced(peer.uid, 1, 100000, payload), false,
         "WARNING: ignored a malformed datagram from " + from + " for the node at " + at +
             " (acknowledgement of a datagram never sent)."},
        {"cut short", cut, false,
         "WARNING: ignored a malformed datagram from " + from + " for the node at " + at +
             " (payload length does not match the datagram)."},
        {"far ahead of the window", HostilePeer::sequenced(peer.uid, 5000, 0, payload), false, ""},
        {"valid", HostilePeer::sequenced(peer.uid, 1, 0, payload), true,
         "serviceInPacketNormal(): Node Mallory moved from " + at + " to " + from + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        elsewhere.send(c.datagram, game.address());
        game.frame();
        ASSERT_EQ(game.server->getNodeCount(), 1);
        EXPECT_EQ(node->address, c.bMoves ? elsewhere.address : peer.address);
        EXPECT_EQ(node->sequenceIn, c.bMoves ? 1 : 0);
        EXPECT_EQ(node->ackIn, 0);
        // The tick's payload went to where the node is.
        EXPECT_EQ(elsewhere.drain() > 0, c.bMoves);
        EXPECT_EQ(peer.drain() > 0, !c.bMoves);
        if (!c.logged.empty()) {
            EXPECT_TRUE(game.net.logHas(c.logged)) << c.logged;
        }
    }
    EXPECT_EQ(logLinesWith(game.net, "moved from").size(), 1u);
}

// 10,000 junk datagrams from one source in 10 seconds: the lines of its
// first five, then at most one count line a second, which together account
// for every datagram.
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
    const size_t linesBefore = logLinesWith(game.net, "").size();
    constexpr int kJunk = 10000;
    constexpr int kBatch = 50;
    int32_t sequence = 0;
    for (int sent = 0; sent < kJunk;) {
        for (int i = 0; i < kBatch; ++i, ++sent) stranger.send(junk[sent % std::size(junk)], game.address());
        // The peer stays, so that its UID is one the server knows.
        if (sent % 1000 == 0) peer.send(HostilePeer::sequenced(peer.uid, ++sequence, 0, {}), game.address());
        game.frame();
        stranger.drain();
        peer.drain();
    }
    game.frame(1.0);
    ASSERT_EQ(game.server->getNodeCount(), 1);

    const std::string from = addressText(stranger.address);
    const auto counts = logLinesWith(game.net, "WARNING: ... and ");
    int64_t held = 0;
    for (const std::string& line : counts) {
        const size_t at = line.find("WARNING: ... and ") + 17;
        EXPECT_NE(line.find(" more from " + from + " "), std::string::npos) << line;
        held += std::strtoll(line.c_str() + at, nullptr, 10);
    }
    EXPECT_EQ(held, kJunk - 5);
    EXPECT_GE(counts.size(), 10u);
    EXPECT_LE(counts.size(), 12u);
    // The CONNECT among the first five writes two lines.
    const size_t written = logLinesWith(game.net, "").size() - linesBefore;
    std::printf("[ junk     ] %d datagrams, %zu log lines\n", kJunk, written);
    EXPECT_LE(written, 6u + counts.size());
    EXPECT_LE(logLinesWith(game.net, from).size(), 6u + counts.size());
}

namespace {

// A game over real sockets, ticked one frame at a time: server, then client.
struct UdpGame {
    NetworkRig net{false};
    LocalGameRoles roles{NetAddress(L"127.0.0.1", 0), kGameType};
    double time = 0;

    void frame() {
        net.advance(kFrame);
        time += kFrame;
        roles.server->tick(time, kFrame);
        roles.client->tick(time, kFrame);
    }
    // Frames until the condition holds, at most `frames`; whether it did.
    bool frameUntil(const std::function<bool()>& done, int frames) {
        for (int f = 0; f < frames && !done(); ++f) frame();
        return done();
    }
};

}  // namespace

// One 12-byte datagram with the client's address, port and UID and the next
// sequence number, an empty payload and CRC 0, passes every check at the
// server, which then acknowledges a datagram the client never sent. The
// client ignores that acknowledgement, and both go on playing.
TEST(HostileDatagram, ForgedNextSequenceLeavesTheSessionUp) {
    UdpGame game;
    ASSERT_TRUE(game.frameUntil([&] { return !game.roles.client->bFirstPacket; }, 200));
    Node* atServer = static_cast<Node*>(game.roles.server->nodes.firstChild);
    Node* atClient = static_cast<Node*>(game.roles.client->nodes.firstChild);
    ASSERT_NE(atServer, nullptr);
    ASSERT_NE(atClient, nullptr);

    // From the client's own socket, so that address and port are the client's.
    const Bytes forged = HostilePeer::sequenced(game.roles.client->hostUID, atClient->sequenceOut + 1, 0, {});
    ASSERT_EQ(forged.size(), 12u);
    Packet datagram(PACKET_NETWORK, static_cast<int32_t>(forged.size()));
    datagram.doBytes(const_cast<uint8_t*>(forged.data()), static_cast<int32_t>(forged.size()));
    game.roles.client->connection->sendRaw(&datagram, game.roles.server->connection->address);

    const int32_t clientIn = atClient->sequenceIn;
    const int32_t serverIn = atServer->sequenceIn;
    for (int f = 0; f < 60; ++f) game.frame();
    EXPECT_EQ(game.roles.client->exitReason, NetRole::EXIT_NONE);
    EXPECT_EQ(game.roles.server->exitReason, NetRole::EXIT_NONE);
    ASSERT_EQ(game.roles.client->getNodeCount(), 1);
    ASSERT_EQ(game.roles.server->getNodeCount(), 1);
    // Three seconds of ticks went through both ways.
    EXPECT_GE(atClient->sequenceIn, clientIn + 40);
    EXPECT_GE(atServer->sequenceIn, serverIn + 40);
    EXPECT_TRUE(game.net.logHas("(acknowledgement of a datagram never sent)."));
    EXPECT_FALSE(game.net.logHas("Dropping the node"));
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
    auto challenge = [](uint32_t cookie) {
        return HostilePeer::special(NetHost::CHALLENGE, [&](Packet& p) {
            uint8_t raw[4] = {uint8_t(cookie), uint8_t(cookie >> 8), uint8_t(cookie >> 16), uint8_t(cookie >> 24)};
            p.doBytes(raw, 4);
        });
    };
    for (int i = 0; i < 5; ++i) stranger.send(challenge(0x11111111u), client.connection->address);
    for (int i = 0; i < 5; ++i) server.send(challenge(0x01020304u), client.connection->address);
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
}
