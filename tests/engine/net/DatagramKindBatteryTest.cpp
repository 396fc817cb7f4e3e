// The hostile battery of the host's datagram kinds: each kind (CONNECT,
// ACCEPT, REFUSE, DISCONNECT, CHALLENGE and the sequenced datagram of a
// session) goes to a game's server and to its client, repeated, in pieces,
// and from many sources, while a real player plays. Each row is held to the
// bars of BatteryRow.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/net/Node.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "platform/NetAddress.h"
#include "support/BatteryRow.h"
#include "support/HostilePeer.h"
#include "support/HostileSession.h"
#include "support/LoopbackNamespace.h"

namespace {

using Datagram = HostilePeer::Bytes;

// A row's datagrams: this many a frame, for this many frames.
constexpr int kDatagramsAFrame = 100;
constexpr int kAttackFrames = 40;
// Sources of a row "from many sources": ports of one address.
constexpr int kSources = 64;

Datagram wordBytes(uint32_t value) {
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

// Each datagram kind as an attacker best sends it to the receiver.
struct DatagramKind {
    const char* name;
    std::function<Datagram(HostileSession&, bool bToServer)> build;
};

const DatagramKind kKinds[] = {
    {"CONNECT",
     [](HostileSession&, bool) { return HostilePeer::connect(L"QV5demo", 5.05, L"Mallory"); }},
    {"ACCEPT",
     [](HostileSession& s, bool) {
         return HostilePeer::special(NetHost::ACCEPT, [&](Packet& p) {
             std::wstring identity = L"QV5demo";
             double version = 5.05;
             p.doUString(&identity, NetHost::MAXNAMELENGTH);
             p.doDoubleAsFloat(&version);
             for (uint32_t word : {s.roles.server->hostUID, s.roles.client->hostUID, 0u, 1u, 2u, 3u, 4u}) {
                 Datagram bytes = wordBytes(word);
                 p.doBytes(bytes.data(), 4);
             }
         });
     }},
    {"REFUSE",
     [](HostileSession&, bool) {
         return HostilePeer::special(NetHost::REFUSE, [](Packet& p) {
             std::wstring text(NetHost::MAXREFUSALLENGTH, L'R');
             p.doUString(&text);
         });
     }},
    {"DISCONNECT",
     [](HostileSession& s, bool bToServer) {
         const Datagram uid = wordBytes(bToServer ? s.roles.client->hostUID : s.roles.server->hostUID);
         return HostilePeer::special(NetHost::DISCONNECT, [&](Packet& p) {
             Datagram bytes = uid;
             p.doBytes(bytes.data(), 4);
         });
     }},
    {"CHALLENGE", [](HostileSession&, bool) { return HostilePeer::challenge(0x01020304u); }},
    {"sequenced",
     [](HostileSession& s, bool bToServer) {
         // In the session's name, unkeyed: what one who never saw the
         // handshake can write.
         const uint32_t uid = bToServer ? s.roles.client->hostUID : s.roles.server->hostUID;
         return HostilePeer::sequenced(uid, 1, 0, Datagram(64, 0x5A));
     }},
};

// How a row sends its kind.
enum class SendWay { REPEATED, PIECES, SOURCES };
const char* nameOf(SendWay way) {
    return way == SendWay::REPEATED ? "repeated" : way == SendWay::PIECES ? "in pieces" : "from 64 ports of one address";
}

// Sends the datagrams of one frame of the row.
struct Attacker {
    std::vector<std::unique_ptr<HostilePeer>> sockets;
    size_t next = 0;

    explicit Attacker(SendWay way) {
        const int count = way == SendWay::SOURCES ? kSources : 1;
        for (int i = 0; i < count; ++i) sockets.push_back(std::make_unique<HostilePeer>(0x7F000008u));
    }
    bool isOpen() const {
        for (const auto& socket : sockets)
            if (!socket->isOpen()) return false;
        return true;
    }
    void send(const std::vector<Datagram>& datagrams, const NetAddress& to) {
        for (int i = 0; i < kDatagramsAFrame; ++i, ++next)
            sockets[next % sockets.size()]->send(datagrams[next % datagrams.size()], to);
        for (const auto& socket : sockets) socket->drain();
    }
};

// The datagram whole, or each of its beginnings shorter than it.
std::vector<Datagram> datagramsOf(const Datagram& whole, SendWay way) {
    if (way != SendWay::PIECES) return {whole};
    std::vector<Datagram> pieces;
    for (size_t length = 1; length < whole.size(); ++length)
        pieces.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    return pieces;
}

// Runs the attack's frames and measures them into the row.
void measure(HostileSession& session, BatteryRow& row, int frames, const std::function<void(int)>& attack) {
    const size_t logBefore = session.logSize();
    session.resetMeasures();
    for (int f = 0; f < frames; ++f) {
        attack(f);
        session.frame();
    }
    for (int f = 0; f < 10; ++f) session.frame();
    row.attackSeconds = frames * kFrame;
    row.logBytes = session.logSize() - logBefore;
    row.longestFrame = std::max(session.longestServerFrame, session.longestClientFrame);
    row.bOthersIn = session.playerIn() && session.peerIn();
    row.bSenderDropped = false;
}

}  // namespace

// Every kind to the server and to the client, repeated, in pieces and from
// many ports of one address: the real player and the joined peer stay in.
TEST(DatagramKindBattery, EveryKindRepeatedInPiecesAndFromManySources) {
    int rows = 0;
    for (const DatagramKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        HostileSession session;
        ASSERT_TRUE(session.joinPlayer());
        ASSERT_TRUE(session.joinPeer(5));
        for (bool bToServer : {true, false}) {
            for (SendWay way : {SendWay::REPEATED, SendWay::PIECES, SendWay::SOURCES}) {
                Attacker attacker(way);
                ASSERT_TRUE(attacker.isOpen());
                const std::vector<Datagram> datagrams = datagramsOf(kind.build(session, bToServer), way);
                const NetAddress to =
                    bToServer ? session.roles.server->connection->address : session.roles.client->connection->address;
                BatteryRow row{std::string(kind.name) + " to the " + (bToServer ? "server" : "client") + ", " +
                               nameOf(way)};
                row.expectedDrop = BatteryRow::EITHER;
                measure(session, row, kAttackFrames, [&](int) { attacker.send(datagrams, to); });
                row.judge();
                ++rows;
            }
        }
    }
    std::printf("[ battery  ] %zu datagram kinds, %d rows\n", std::size(kKinds), rows);
}

namespace {

// The peer's sequenced datagrams as a session's peer sends them to the
// server: a copy of one datagram replayed, a payload in 1-byte fragments
// that never ends, and a datagram of the session from another address.
struct SessionRow {
    const char* name;
    BatteryRow::Drop drop;
    std::function<void(HostileSession&, int frame)> attack;
};

}  // namespace

TEST(DatagramKindBattery, SessionDatagramsOfAJoinedPeer) {
    HostilePeer elsewhere(0x7F000009u);
    ASSERT_TRUE(elsewhere.isOpen());
    Datagram replayed;
    const SessionRow rows[] = {
        {"sequenced of a joined peer, one replayed", BatteryRow::KEPT,
         [&](HostileSession& s, int) {
             for (int i = 0; i < kDatagramsAFrame; ++i) s.peer->send(replayed, s.roles.server->connection->address);
         }},
        // The more bit on every fragment: the payload never ends. The peer
        // sends nothing else meanwhile: its fragments follow one another.
        {"sequenced of a joined peer, 1-byte fragments", BatteryRow::DROPPED,
         [&](HostileSession& s, int) {
             s.bPeerPlays = false;
             s.sendFragments(Datagram(kDatagramsAFrame, 0x01), 1, false);
         }},
        {"sequenced of a joined peer, from another address", BatteryRow::KEPT,
         [&](HostileSession& s, int) {
             for (int i = 0; i < kDatagramsAFrame; ++i) elsewhere.send(replayed, s.roles.server->connection->address);
             elsewhere.drain();
         }},
    };
    for (const SessionRow& c : rows) {
        SCOPED_TRACE(c.name);
        HostileSession session;
        ASSERT_TRUE(session.joinPlayer());
        ASSERT_TRUE(session.joinPeer(5));
        // The peer's first datagram is in; then a datagram of its number again.
        session.frame();
        replayed = session.peer->own(1, 0, {0x00});
        BatteryRow row{c.name};
        row.expectedDrop = c.drop;
        measure(session, row, kAttackFrames, [&](int f) { c.attack(session, f); });
        row.bSenderDropped = !session.peerIn();
        row.bOthersIn = session.playerIn();
        row.judge();
    }
}

// A joined peer repeats its CONNECT after the ACCEPT, with the cookie.
TEST(DatagramKindBattery, ConnectRepeatedAfterTheAccept) {
    HostileSession session;
    ASSERT_TRUE(session.joinPlayer());
    HostilePeer joiner(0x7F00000Au);
    ASSERT_TRUE(joiner.isOpen());
    const NetAddress server = session.roles.server->connection->address;
    // The handshake by hand, keeping the CONNECT that carried the cookie.
    Datagram connect = HostilePeer::connect(L"QV5demo", 5.05, L"Joiner");
    joiner.send(connect, server);
    bool bAccepted = false;
    for (int f = 0; f < 40 && !bAccepted; ++f) {
        session.frame();
        Datagram answer;
        while (joiner.receive(&answer, 20)) {
            if (answer.size() >= 12 && answer[4] == NetHost::CHALLENGE) {
                const uint32_t cookie = uint32_t{answer[8]} | uint32_t{answer[9]} << 8 |
                                        uint32_t{answer[10]} << 16 | uint32_t{answer[11]} << 24;
                connect = HostilePeer::connect(L"QV5demo", 5.05, L"Joiner", &cookie);
                joiner.send(connect, server);
            } else if (joiner.takeJoinAnswer(answer, server, L"Joiner")) {
                bAccepted = true;
            }
        }
    }
    ASSERT_TRUE(bAccepted);
    BatteryRow row{"CONNECT of a joined socket after its ACCEPT, repeated"};
    row.expectedDrop = BatteryRow::EITHER;
    measure(session, row, kAttackFrames, [&](int) {
        for (int i = 0; i < kDatagramsAFrame; ++i) joiner.send(connect, server);
        joiner.drain();
    });
    row.bOthersIn = session.playerIn();
    row.judge();
}

// A CHALLENGE forged from the server's own address and port reaches the
// joining client before the server's: the client still joins. Needs a
// network namespace of the test's own, for the forged source.
TEST(DatagramKindBattery, ChallengeForgedFromTheServersAddress) {
    LoopbackNamespace isolated;
    if (isolated.unavailable() && LoopbackNamespace::requiredByTheRun())
        FAIL() << isolated.problem() << "; OQA_REQUIRE_LAN_PORT is set";
    if (isolated.unavailable()) GTEST_SKIP() << isolated.problem();
    ASSERT_EQ(isolated.problem(), "");
    HostileSession session;
    const NetAddress server = session.roles.server->connection->address;
    const NetAddress client = session.roles.client->connection->address;
    BatteryRow row{"CHALLENGE forged from the server's address, to a joining client"};
    row.expectedDrop = BatteryRow::EITHER;
    const size_t logBefore = session.logSize();
    int frames = 0;
    // Before each frame, as the client's CONNECT may go in it.
    for (; frames < 200 && session.roles.client->bFirstPacket; ++frames) {
        // Without a nonce, and with a guessed one: a blind forger reads no CONNECT.
        for (uint32_t i = 0; i < 5; ++i) {
            const uint32_t guess = 0x5EED0000u + static_cast<uint32_t>(frames) * 5u + i;
            ASSERT_TRUE(HostilePeer::sendForged(HostilePeer::challenge(0xBAD0C0DEu + i), server, client));
            ASSERT_TRUE(HostilePeer::sendForged(HostilePeer::challenge(0xBAD0C0DEu + i, &guess), server, client));
        }
        session.frame();
    }
    row.attackSeconds = frames * kFrame;
    row.logBytes = session.logSize() - logBefore;
    row.longestFrame = std::max(session.longestServerFrame, session.longestClientFrame);
    // Joined within 10 s.
    row.bOthersIn = !session.roles.client->bFirstPacket && frames * kFrame <= 10.0;
    row.judge();
}
