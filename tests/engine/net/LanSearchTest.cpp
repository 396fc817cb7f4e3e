// A client searching the LAN (its CONNECTs to the broadcast address, port
// 23016) against CHALLENGEs forged with a source of port 23016, in a network
// namespace of the test's own where the broadcast comes back over the
// loopback interface: the forger writes its datagrams on a raw socket with
// the source it chooses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "engine/core/io/Packet.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/net/NetRole.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "platform/NetAddress.h"
#include "platform/WideText.h"
#include "support/HostilePeer.h"
#include "support/LoopbackNamespace.h"
#include "support/NetworkRig.h"

namespace {

constexpr uint16_t kLanPort = 23016;
const NetAddress kBroadcast(0xFFFFFFFFu, kLanPort);
// The one address of the namespace, which the broadcast route sends from.
const NetAddress kHostAt(0x7F000001u, kLanPort);

// Why the test cannot run here; empty when it can.
std::string namespaceMissing(const LoopbackNamespace& isolated) {
    if (isolated.unavailable() && LoopbackNamespace::requiredByTheRun())
        ADD_FAILURE() << isolated.problem() << "; OQA_REQUIRE_LAN_PORT is set";
    return isolated.problem();
}

// A client that searches the LAN, ticked one frame at a time on the rig's
// clock, and what it says.
struct Searcher {
    NetworkRig& net;
    GameClient client{L"QV5demo", L"Guest", kGameType, nullptr, 5.05};
    double time = 0;

    explicit Searcher(NetworkRig& net_) : net(net_) {
        client.connection = new NetConnection(NetAddress(0u, 0));
        client.bOwnsConnection = true;
        client.start(kBroadcast);
        THEROLE = nullptr;
    }
    ~Searcher() { THEROLE = nullptr; }
    Searcher(const Searcher&) = delete;
    Searcher& operator=(const Searcher&) = delete;

    // Where its datagrams come from, as the others see it.
    NetAddress address() const { return NetAddress(0x7F000001u, client.connection->address.getPort()); }
    void frame() {
        net.advance(kFrame);
        time += kFrame;
        client.tick(time, kFrame);
        THEROLE = nullptr;
    }
};

}  // namespace

// A CHALLENGE forged from another address's port 23016 that reaches the
// client before the real host's changes nothing of where the client sends
// its CONNECTs: the client answers both and joins the host whose ACCEPT
// answers its CONNECT.
TEST(LanSearch, ForgedChallengeDoesNotCaptureTheSearch) {
    struct Case {
        const char* name;
        // Forged CHALLENGEs before the host's, after each CONNECT.
        int forgedPerConnect;
        // After every CONNECT, not only the first.
        bool bEveryConnect;
        // Forged with the host's own address and port, by one who cannot
        // read the search's traffic (no echo of its nonce).
        bool bHostsAddress;
    };
    const Case cases[] = {
        {"one CHALLENGE before the first answer", 1, false, false},
        {"one before every answer", 1, true, false},
        {"three from three addresses before every answer", 3, true, false},
        {"one from the host's own address before every answer", 1, true, true},
        {"three from the host's own address before every answer", 3, true, true},
    };
    LoopbackNamespace isolated;
    if (const std::string missing = namespaceMissing(isolated); !missing.empty()) GTEST_SKIP() << missing;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkRig net(false);
        GameServer host(L"QV5demo", L"Host", kGameType, 4, nullptr, 5.05);
        host.connection = new NetConnection(NetAddress(0u, kLanPort));
        host.bOwnsConnection = true;
        ASSERT_TRUE(host.connection->isOpen());
        host.start();
        THEROLE = nullptr;
        Searcher searcher(net);
        int connects = 0;
        // Each frame: the client's tick (its CONNECT goes out once a second),
        // the forged CHALLENGEs to it, then the host's tick, which answers
        // the CONNECT with its own CHALLENGE after them.
        for (int f = 0; f < 100 && searcher.client.getNodeCount() == 0; ++f) {
            const double before = searcher.client.nextConnectTime;
            searcher.frame();
            const bool bConnectWent = searcher.client.getNodeCount() == 0 && searcher.client.nextConnectTime != before;
            if (bConnectWent && (c.bEveryConnect || connects == 0)) {
                for (int i = 0; i < c.forgedPerConnect; ++i) {
                    const NetAddress forger =
                        c.bHostsAddress ? kHostAt : NetAddress(0x7F000002u + static_cast<uint32_t>(i), kLanPort);
                    ASSERT_TRUE(HostilePeer::sendForged(HostilePeer::challenge(0x600DF00Du), forger,
                                                        searcher.address()));
                }
                ++connects;
            }
            host.tick(searcher.time, kFrame);
            THEROLE = nullptr;
        }
        ASSERT_EQ(searcher.client.getNodeCount(), 1) << connects << " CONNECTs";
        EXPECT_EQ(searcher.client.serverAddress, kHostAt);
        EXPECT_EQ(host.getNodeCount(), 1);
        EXPECT_EQ(connects, 1);
        EXPECT_TRUE(net.logHas("Server found at 127.0.0.1:23016"));
        EXPECT_FALSE(net.logHas("Server found at 127.0.0.2"));
        EXPECT_EQ(searcher.client.failureText, L"");
    }
}

// CHALLENGEs from 200 sources of port 23016, 100 of them a frame for five
// seconds, to a client searching where no host is, by one on the LAN who
// heard its broadcast nonce: it answers at most eight sources per CONNECT of
// its own, each once, and its log stays small.
TEST(LanSearch, ChallengeFloodGetsBoundedAnswers) {
    LoopbackNamespace isolated;
    if (const std::string missing = namespaceMissing(isolated); !missing.empty()) GTEST_SKIP() << missing;
    NetworkRig net(false);
    // Every datagram to port 23016 of any address here lands on it.
    NetConnection listener(NetAddress(0u, kLanPort));
    ASSERT_TRUE(listener.isOpen());
    Searcher searcher(net);
    const size_t logBefore = net.logText().size();
    // The first CONNECT, heard on the LAN: its nonce is its last four bytes.
    searcher.frame();
    Packet* first = nullptr;
    for (int wait = 0; wait < 200 && !(first = listener.receive()); ++wait) usleep(10000);
    ASSERT_NE(first, nullptr);
    int ownLength = first->usedLength();
    ASSERT_GE(ownLength, 4);
    const uint8_t* tail = first->buffer + ownLength - 4;
    const uint32_t nonce =
        uint32_t{tail[0]} | uint32_t{tail[1]} << 8 | uint32_t{tail[2]} << 16 | uint32_t{tail[3]} << 24;
    listener.releasePacket(first);
    int sent = 0;
    for (int f = 0; f < 100; ++f) {
        for (int i = 0; i < 100; ++i, ++sent) {
            const NetAddress forger(0x7F000010u + static_cast<uint32_t>(sent % 200), kLanPort);
            ASSERT_TRUE(HostilePeer::sendForged(HostilePeer::challenge(static_cast<uint32_t>(sent), &nonce), forger,
                                                searcher.address()));
        }
        searcher.frame();
    }
    // What reached port 23016: the client's own CONNECTs (to the broadcast
    // address) and its answers, each a CONNECT with the cookie after it.
    int own = 1;
    int answers = 0;
    while (Packet* datagram = listener.receive()) {
        const int length = datagram->usedLength();
        if (ownLength < 0) ownLength = length;
        if (length == ownLength)
            ++own;
        else if (length == ownLength + 4)
            ++answers;
        else
            ADD_FAILURE() << "a datagram of " << length << " bytes";
        listener.releasePacket(datagram);
    }
    const size_t grown = net.logText().size() - logBefore;
    std::printf("[ flood    ] %d CHALLENGEs: %d CONNECTs of its own, %d answers, the log grew by %zu bytes\n", sent,
                own, answers, grown);
    EXPECT_EQ(own, 5);
    EXPECT_GE(answers, 5);
    EXPECT_LE(answers, 8 * own);
    EXPECT_LT(grown, 64u * 1024u);
    EXPECT_EQ(searcher.client.getNodeCount(), 0);
}
