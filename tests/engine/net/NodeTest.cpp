#include "engine/net/Node.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/core/object/BasicLink.h"
#include "engine/net/EmulatedPacket.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/net/OqaNetwork.h"
#include "platform/NetAddress.h"
#include "platform/WideText.h"
#include "support/NetworkRig.h"

namespace {

// A host on its own emulated connection; notes payloads and dropped nodes.
class Peer : public NetHost {
public:
    std::vector<std::vector<uint8_t>> payloads;
    int drops = 0;

    explicit Peer(bool bServer) : NetHost(L"QV5demo", bServer ? L"Host" : L"Guest", 2, bServer, 5.05) {
        maxNodes = 4;
        hostUID = drawHostUID();
        connection = new NetConnection(NetAddress(L"localhost", 0));
        bOwnsConnection = true;
    }
    void processPacket(Packet* packet) override {
        payloads.emplace_back(packet->buffer, packet->buffer + packet->usedLength());
    }
    void onDisconnect(Node*) override { ++drops; }
    Node* node() const { return static_cast<Node*>(nodes.firstChild); }
};

// Two hosts that know each other, as after the handshake.
struct Link {
    NetworkRig net;
    Peer a{true};
    Peer b{false};
    Link() {
        Packet fromB(PACKET_NETWORK, 0);
        fromB.address = b.connection->address;
        a.addNode(&fromB, L"B")->nodeUID = b.hostUID;
        Packet fromA(PACKET_NETWORK, 0);
        fromA.address = a.connection->address;
        b.addNode(&fromA, L"A")->nodeUID = a.hostUID;
    }
    // Queued datagrams, oldest first.
    std::vector<EmulatedPacket*> queue() {
        std::vector<EmulatedPacket*> out;
        for (BasicLink* l = net.network->emulatedQueue.firstChild; l; l = l->next)
            out.push_back(static_cast<EmulatedPacket*>(l));
        return out;
    }
};

// A payload of n bytes 0, 1, 2 ...
std::unique_ptr<Packet> payloadOf(int32_t n, uint8_t first = 0) {
    auto p = std::make_unique<Packet>(PACKET_NETWORK, n > 0 ? n : 1);
    for (int32_t i = 0; i < n; ++i) {
        uint8_t v = static_cast<uint8_t>(first + i);
        p->doBytes(&v, 1);
    }
    return p;
}

// The fields of a sequenced datagram, read by their wire layout.
struct Decoded {
    uint32_t uid = 0;
    int32_t sequence = 0;
    bool bMore = false;
    int32_t ack = 0;
    int32_t request = 0;
    int32_t length = 0;
    int32_t bytesAfter = 0;
};
Decoded decode(const EmulatedPacket& d) {
    Packet p(PACKET_NETWORK, d.length > 0 ? d.length : 1);
    if (d.length) p.doBytes(const_cast<uint8_t*>(d.bytes.data()), d.length);
    p.rewindToRead();
    Decoded out;
    uint8_t uid[4];
    p.doBytes(uid, 4);
    out.uid = uid[0] | uid[1] << 8 | uid[2] << 16 | uint32_t{uid[3]} << 24;
    p.doSequenceHeader();
    out.sequence = p.sequence;
    out.bMore = p.bMoreFragments;
    p.doUInt(&out.ack);
    uint8_t type = 0;
    p.doBits(&type, 1);
    if (type == 0) {
        p.doUInt(&out.request);
        p.doBits(&type, 1);
    }
    p.doUInt(&out.length);
    uint8_t crc[4];
    p.doBytes(crc, 4);
    out.bytesAfter = p.remaining();
    EXPECT_FALSE(p.hasError());
    return out;
}

// A fragment as the receiving side extracts it.
Packet* fragment(int32_t sequence, bool bMore, int32_t n = 4) {
    Packet* f = payloadOf(n).release();
    f->rewindToRead();
    f->sequence = sequence;
    f->bMoreFragments = bMore;
    return f;
}

}  // namespace

// An empty payload: UID, sequence 1, bit byte 0x02, acknowledgement 0,
// length 0 and the CRC-32 of nothing.
TEST(Node, EmptyPayloadIsOneDatagram) {
    Link link;
    link.a.hostUID = 0x04030201u;
    auto empty = payloadOf(0);
    link.a.sendToNode(link.a.node(), empty.get());
    auto queue = link.queue();
    ASSERT_EQ(queue.size(), 1u);
    const std::vector<uint8_t> expected = {0x01, 0x02, 0x03, 0x04, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(queue[0]->bytes, expected);
    EXPECT_EQ(link.a.node()->outQunacked.getChildCount(), 1u);
}

TEST(Node, PayloadsAreCutIntoFragments) {
    struct Case {
        int32_t size;
        std::vector<int32_t> pieces;
    };
    const Case cases[] = {
        {511, {511}}, {512, {257, 255}}, {1000, {501, 499}}, {1024, {342, 342, 340}}, {5000, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Link link;
        auto payload = payloadOf(c.size, 7);
        link.a.sendToNode(link.a.node(), payload.get());
        auto queue = link.queue();
        if (!c.pieces.empty()) {
            ASSERT_EQ(queue.size(), c.pieces.size());
        }
        for (size_t i = 0; i < queue.size(); ++i) {
            const Decoded d = decode(*queue[i]);
            if (!c.pieces.empty()) {
                EXPECT_EQ(d.length, c.pieces[i]) << i;
            }
            EXPECT_LE(d.length, 512);
            EXPECT_EQ(d.bytesAfter, d.length);
            EXPECT_EQ(d.sequence, static_cast<int32_t>(i) + 1);
            EXPECT_EQ(d.bMore, i + 1 < queue.size());
            EXPECT_EQ(d.uid, link.a.hostUID);
        }
        // The receiver hands over one whole payload only after all fragments.
        link.b.service();
        ASSERT_EQ(link.b.payloads.size(), 1u);
        EXPECT_EQ(link.b.payloads[0], std::vector<uint8_t>(payload->buffer, payload->buffer + c.size));
        EXPECT_EQ(link.b.node()->sequenceIn, static_cast<int32_t>(queue.size()));
    }
}

// 3, 1, 2 with sequenceIn 0: 3 waits; 1 is taken; 2 releases 2 and 3.
TEST(Node, ArrivalsOutOfOrderAreReleasedInOrder) {
    Link link;
    Node* node = link.b.node();
    node->newIncoming(fragment(3, false));
    EXPECT_EQ(node->sequenceIn, 0);
    EXPECT_EQ(node->inQarrived.getChildCount(), 1u);
    node->newIncoming(fragment(1, false));
    EXPECT_EQ(node->sequenceIn, 1);
    EXPECT_EQ(link.b.inQready.getChildCount(), 1u);
    node->newIncoming(fragment(2, false));
    EXPECT_EQ(node->sequenceIn, 3);
    EXPECT_EQ(node->inQarrived.getChildCount(), 0u);
    EXPECT_EQ(link.b.inQready.getChildCount(), 3u);
    EXPECT_EQ(link.b.connection->getStatistics()->outOfOrder, 2);
    // A duplicate of a waiting fragment goes without counting.
    node->newIncoming(fragment(6, false));
    node->newIncoming(fragment(6, false));
    EXPECT_EQ(node->inQarrived.getChildCount(), 1u);
    EXPECT_EQ(link.b.connection->getStatistics()->outOfOrder, 2);
}

// With 4 and 7 arrived and sequenceIn 2: 3, 5, 6, 3, 5, 6 ...
TEST(Node, ResendRequestsCycleThroughTheGaps) {
    Link link;
    Node* node = link.b.node();
    EXPECT_EQ(node->getResendRequest(), 0);
    node->sequenceIn = 2;
    node->newIncoming(fragment(4, false));
    node->newIncoming(fragment(7, false));
    const int32_t expected[] = {3, 5, 6, 3, 5, 6, 3};
    for (int32_t s : expected) EXPECT_EQ(node->getResendRequest(), s);
}

// With ping 0.25 and a smallest round trip of 0.05 the ping becomes 0.23.
TEST(Node, PingAverage) {
    Link link;
    Node* node = link.a.node();
    auto payload = payloadOf(10);
    link.a.sendToNode(node, payload.get());
    link.net.advance(0.02);
    link.a.sendToNode(node, payload.get());
    link.net.advance(0.05);
    node->ackIn = 2;
    node->processAcknowledgement();
    EXPECT_NEAR(node->ping, 0.23, 1e-9);
    EXPECT_EQ(node->outQunacked.getChildCount(), 0u);
    // Nothing acknowledged: the ping stays.
    node->processAcknowledgement();
    EXPECT_NEAR(node->ping, 0.23, 1e-9);
}

// A lost fragment is asked for and sent again, once per 1.1 × ping.
TEST(Node, LostFragmentIsResentOnRequest) {
    Link link;
    auto payload = payloadOf(1024);
    link.a.sendToNode(link.a.node(), payload.get());
    delete link.queue()[1];
    link.b.service();
    EXPECT_TRUE(link.b.payloads.empty());
    auto empty = payloadOf(0);
    // Two requests within 1.1 × ping: one resend.
    link.b.sendToNode(link.b.node(), empty.get());
    link.b.sendToNode(link.b.node(), empty.get());
    link.net.advance(0.3);
    link.a.service();
    EXPECT_EQ(link.a.connection->getStatistics()->resendRequests, 2);
    EXPECT_EQ(link.a.connection->getStatistics()->resends, 1);
    link.b.service();
    ASSERT_EQ(link.b.payloads.size(), 1u);
    EXPECT_EQ(link.b.payloads[0].size(), 1024u);
    EXPECT_EQ(link.b.payloads[0][400], static_cast<uint8_t>(400));
}

// A fragment whose CRC fails is logged, dropped and asked for again.
TEST(Node, CorruptFragmentIsDroppedAndAskedFor) {
    Link link;
    auto payload = payloadOf(20);
    link.a.sendToNode(link.a.node(), payload.get());
    link.a.sendToNode(link.a.node(), payload.get());
    EmulatedPacket* first = link.queue()[0];
    first->bytes[first->length - 1] ^= 0xFF;
    link.b.service();
    EXPECT_EQ(link.b.payloads.size(), 0u);
    EXPECT_TRUE(link.net.logHas("serviceInPacketNormal(): WARNING: received corrupt packet contents (from=127.0.0.1:1, sequence=1)"));
    EXPECT_EQ(link.b.node()->getResendRequest(), 1);
    EXPECT_EQ(link.b.drops, 0);
}

// A datagram that our sender never produces may be forged with the peer's
// address and UID: it is ignored whole, with a logged reason, and leaves the
// node as it was.
TEST(Node, MalformedDatagramChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(EmulatedPacket&)> spoil;
        const char* reason;
    };
    auto resize = [](EmulatedPacket& d, int32_t n) {
        d.bytes.resize(static_cast<size_t>(n));
        d.length = n;
    };
    const Case cases[] = {
        {"cut inside the payload", [&](EmulatedPacket& d) { resize(d, d.length - 1); },
         "payload length does not match the datagram"},
        {"bytes after the payload", [&](EmulatedPacket& d) { resize(d, d.length + 3); },
         "payload length does not match the datagram"},
        {"cut inside the header", [&](EmulatedPacket& d) { resize(d, 5); }, "short header"},
        // Bytes 0-3 the UID, 4 the sequence, 5 the bits (1: a payload chunk
        // follows, 0: a resend request), 6 the acknowledgement.
        {"payload chunk cut after its bit", [&](EmulatedPacket& d) { resize(d, 7); }, "short payload chunk"},
        {"payload chunk cut inside its CRC", [&](EmulatedPacket& d) { resize(d, 9); }, "short payload chunk"},
        {"resend request cut after its bit",
         [&](EmulatedPacket& d) {
             d.bytes[5] &= static_cast<uint8_t>(~0x02u);
             resize(d, 7);
         },
         "short resend request"},
        // Acknowledges sequence 100: never sent.
        {"acknowledgement of the future", [](EmulatedPacket& d) { d.bytes[6] = 100; },
         "acknowledgement of a datagram never sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Link link;
        auto payload = payloadOf(20);
        // b has sent one datagram, unacknowledged; a sends its first.
        link.b.sendToNode(link.b.node(), payload.get());
        link.a.service();
        link.net.advance(0.5);
        link.a.sendToNode(link.a.node(), payload.get());
        c.spoil(*link.queue()[0]);
        Node* node = link.b.node();
        const double received = node->lastReceiveTime;
        const double ping = node->ping;
        link.b.service();
        EXPECT_EQ(link.b.drops, 0);
        ASSERT_EQ(link.b.getNodeCount(), 1);
        EXPECT_EQ(node->sequenceIn, 0);
        EXPECT_EQ(node->ackIn, 0);
        EXPECT_EQ(node->getUnackedCount(), 1);
        EXPECT_EQ(node->ping, ping);
        EXPECT_EQ(node->lastReceiveTime, received);
        EXPECT_EQ(node->inQarrived.getChildCount(), 0u);
        EXPECT_EQ(node->getResendRequest(), 0);
        EXPECT_TRUE(link.net.logHas(
            std::string("serviceInPacketNormal(): WARNING: ignored a malformed datagram from 127.0.0.1:1 for the node at 127.0.0.1:1 (") +
            c.reason + ")."));
        // The genuine datagram, sent again, is taken.
        link.a.connection->sendRaw(static_cast<Packet*>(link.a.node()->outQunacked.firstChild), link.b.connection->address);
        link.b.service();
        EXPECT_EQ(node->sequenceIn, 1);
        EXPECT_EQ(link.b.payloads.size(), 1u);
    }
}

// A fragment longer than any sender cuts, and a second resend request: the
// datagram is ignored, the peer stays.
TEST(Node, OversizedFragmentOrDoubleRequestIsIgnored) {
    for (int variant = 0; variant < 2; ++variant) {
        Link link;
        Packet d(PACKET_NETWORK, 2048);
        uint32_t uid = link.a.hostUID;
        uint8_t raw[4] = {uint8_t(uid), uint8_t(uid >> 8), uint8_t(uid >> 16), uint8_t(uid >> 24)};
        d.doBytes(raw, 4);
        d.sequence = 1;
        d.bMoreFragments = false;
        d.doSequenceHeader();
        int32_t ack = 0;
        d.doUInt(&ack);
        uint8_t bit = 0;
        int32_t request = 1;
        if (variant == 1) {
            d.doBits(&bit, 1);
            d.doUInt(&request);
            d.doBits(&bit, 1);
            d.doUInt(&request);
        }
        bit = 1;
        d.doBits(&bit, 1);
        int32_t n = variant == 0 ? 600 : 4;
        d.doUInt(&n);
        uint32_t crc = 0;
        d.doUInt(&crc);
        std::vector<uint8_t> bytes(static_cast<size_t>(n));
        d.doBytes(bytes.data(), n);
        link.a.connection->sendRaw(&d, link.b.connection->address);
        link.b.service();
        EXPECT_EQ(link.b.drops, 0) << variant;
        EXPECT_EQ(link.b.node()->sequenceIn, 0) << variant;
        EXPECT_TRUE(link.net.logHas(variant == 0 ? "WARNING: ignored a malformed datagram from 127.0.0.1:1 for the node at 127.0.0.1:1 (fragment too long)."
                                                 : "WARNING: ignored a malformed datagram from 127.0.0.1:1 for the node at 127.0.0.1:1 (two resend requests)."));
    }
}

// Past the window of 1,024 ahead: ignored, and no gap is asked for; at its
// edge the datagram waits for the gap before it, which is asked for.
TEST(Node, SequencesOutsideTheWindowAreIgnored) {
    struct Case {
        int32_t sequence;
        bool bTaken;
    };
    const Case cases[] = {
        {5001, false},
        {1025, false},
        {1024, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequence);
        Link link;
        auto payload = payloadOf(8);
        link.a.node()->sequenceOut = c.sequence - 1;
        link.a.sendToNode(link.a.node(), payload.get());
        link.b.service();
        Node* node = link.b.node();
        EXPECT_EQ(node->sequenceIn, 0);
        ASSERT_EQ(node->inQarrived.getChildCount(), c.bTaken ? 1u : 0u);
        if (c.bTaken) {
            EXPECT_EQ(static_cast<Packet*>(node->inQarrived.firstChild)->sequence, c.sequence);
        }
        EXPECT_EQ(node->getResendRequest(), c.bTaken ? 1 : 0);
        EXPECT_TRUE(link.b.payloads.empty());
        EXPECT_EQ(link.b.drops, 0);
    }
}

// A payload that never ends stops at the cap and the peer is dropped.
TEST(Node, ReassemblyHasASizeCap) {
    Link link;
    Node* node = link.b.node();
    bool bTaken = true;
    int32_t sequence = 0;
    while (bTaken && sequence < 20000) bTaken = node->newIncoming(fragment(++sequence, true, 512));
    EXPECT_FALSE(bTaken);
    EXPECT_EQ(sequence, 8 * 1024 * 1024 / 512 + 1);
}

// The cap is on one payload: payloads of half a MiB each, 10 MiB in all,
// every one cut into fragments of 512 bytes, all reach the host.
TEST(Node, CapIsPerPayloadNotPerSession) {
    Link link;
    Node* node = link.b.node();
    constexpr int32_t PAYLOADS = 20;
    constexpr int32_t FRAGMENTS = 1024;
    int32_t sequence = 0;
    int ready = 0;
    for (int32_t p = 0; p < PAYLOADS; ++p) {
        for (int32_t f = 0; f < FRAGMENTS; ++f)
            ASSERT_TRUE(node->newIncoming(fragment(++sequence, f + 1 < FRAGMENTS, 512)))
                << "payload " << p << ", fragment " << f << ": " << wideToUtf8(node->getMalformedReason());
        // Taken out as the host would, so that the test holds little at once.
        while (BasicLink* payload = link.b.inQready.firstChild) {
            EXPECT_EQ(static_cast<Packet*>(payload)->usedLength(), 512 * 1024);
            link.b.inQready.unlinkChild(payload);
            delete static_cast<Packet*>(payload);
            ++ready;
        }
    }
    EXPECT_EQ(ready, 20);
    EXPECT_TRUE(node->getMalformedReason().empty());
}

// Every fragment of a payload but its last is more than half of the
// largest (as the sender cuts them), so a payload has few fragments: one
// shorter before the payload's end makes the stream malformed.
TEST(Node, ShortFragmentBeforeThePayloadsEndIsMalformed) {
    struct Case {
        int32_t first;
        bool bMore;
        bool bTaken;
    };
    const Case cases[] = {{1, true, false}, {256, true, false}, {257, true, true}, {512, true, true},
                          {1, false, true}, {0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Link link;
        Node* node = link.b.node();
        EXPECT_EQ(node->newIncoming(fragment(1, c.bMore, c.first)), c.bTaken);
        EXPECT_EQ(node->getMalformedReason().empty(), c.bTaken);
        // Once malformed, nothing more is taken.
        EXPECT_EQ(node->newIncoming(fragment(2, false, 8)), c.bTaken);
        EXPECT_EQ(link.b.inQready.getChildCount(), c.bTaken ? (c.bMore ? 1u : 2u) : 0u);
    }
}

// A peer that sends a payload as 1-byte fragments is dropped at the first,
// with the reason in the log.
TEST(Node, PeerSendingTinyFragmentsIsDropped) {
    Link link;
    auto payload = payloadOf(600);
    for (int32_t offset = 0; offset < 3; ++offset) link.a.sendFragment(payload.get(), link.a.node(), offset, 1);
    link.b.service();
    EXPECT_EQ(link.b.drops, 1);
    EXPECT_TRUE(link.b.payloads.empty());
    EXPECT_TRUE(link.net.logHas("malformed datagram (a fragment of 1 bytes before its payload's last, under 257)"))
        << link.net.logText();
}

// A datagram from an unknown UID, or a known UID at another IP, is ignored.
TEST(Node, DatagramsFromStrangersAreIgnored) {
    Link link;
    link.a.hostUID ^= 1;
    auto payload = payloadOf(8);
    link.a.sendToNode(link.a.node(), payload.get());
    link.b.service();
    EXPECT_EQ(link.b.node()->sequenceIn, 0);
    EXPECT_EQ(link.b.drops, 0);
}
