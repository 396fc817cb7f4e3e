#pragma once
// A host's datagram input as the fuzz target and the seeded test drive it.
//
// Input layout: byte 0 bit 0 makes the host a server (else a client); the
// rest is a series of datagrams, each a 2-byte little-endian length and that
// many bytes (the last one takes what is left). Each datagram arrives from
// the address of the host's one node (UID NODEUID), in a packet of exactly
// its size, goes through the host's dispatch, then the host services its
// connection and hands complete payloads over.
//
// Checked after every datagram: the node is either still there with its
// queues inside the receive window, or it was dropped through onDisconnect;
// no payload handed over is larger than the cap. AddressSanitizer reports
// any read past a datagram's end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/net/Node.h"
#include "engine/net/OqaNetwork.h"
#include "platform/NetAddress.h"

namespace hostfuzz {

// The node's host UID, and the host's own.
constexpr uint32_t NODEUID = 0x12345678u;
constexpr uint32_t HOSTUID = 0x0BADF00Du;

class FuzzHost : public NetHost {
public:
    int drops = 0;
    bool bOversizedPayload = false;
    explicit FuzzHost(bool bServer) : NetHost(L"QV5demo", L"Fuzz", 2, bServer, 5.05) {
        maxNodes = 2;
        hostUID = HOSTUID;
    }
    void onDisconnect(Node*) override { ++drops; }
    void processPacket(Packet* packet) override {
        if (packet->usedLength() > Node::MAXPAYLOAD) bOversizedPayload = true;
    }
};

// The network service, the host on an emulated connection and its node.
class World {
public:
    OqaNetwork* previousNetwork;
    std::unique_ptr<FuzzHost> host;
    Node* node;
    NetAddress nodeAddress{0x7F000001u, 40000};

    explicit World(bool bServer) : previousNetwork(OQA->pNetwork) {
        OQA->pNetwork = new OqaNetwork();
        host = std::make_unique<FuzzHost>(bServer);
        host->connection = new NetConnection(NetAddress(L"localhost", 0));
        host->bOwnsConnection = true;
        Packet from(PACKET_NETWORK, 0);
        from.address = nodeAddress;
        node = host->addNode(&from, L"Peer");
        node->nodeUID = NODEUID;
        // Something to acknowledge and to ask for again.
        Packet payload(PACKET_NETWORK, 1500);
        for (int i = 0; i < 1500; ++i) {
            uint8_t b = static_cast<uint8_t>(i);
            payload.doBytes(&b, 1);
        }
        host->sendToNode(node, &payload);
    }
    ~World() {
        host.reset();
        delete OQA->pNetwork;
        OQA->pNetwork = previousNetwork;
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
};

// NULL when the node's state is sound.
inline const char* checkNode(const Node* node) {
    int32_t previous = node->sequenceIn;
    for (const BasicLink* l = node->inQarrived.firstChild; l; l = l->next) {
        const int32_t s = static_cast<const Packet*>(l)->sequence;
        if (s <= previous) return "arrived fragments out of order or not above sequenceIn";
        if (s > node->sequenceIn + Node::RECEIVEWINDOW) return "an arrived fragment outside the window";
        if (static_cast<const Packet*>(l)->usedLength() > Node::MAXFRAGMENT) return "an oversized fragment kept";
        previous = s;
    }
    int64_t waiting = 0;
    for (const BasicLink* l = node->inQcontiguous.firstChild; l; l = l->next)
        waiting += static_cast<const Packet*>(l)->usedLength();
    if (waiting > Node::MAXPAYLOAD) return "an unfinished payload past the cap";
    if (node->ackIn > node->sequenceOut) return "an acknowledgement past what was sent";
    return nullptr;
}

// NULL when every check held, else what failed.
inline const char* runHostDatagrams(const uint8_t* data, size_t size) {
    if (size == 0) return nullptr;
    World world((data[0] & 1) != 0);
    size_t at = 1;
    while (at < size) {
        size_t n = size - at;
        if (n >= 2) {
            const size_t asked = data[at] | size_t{data[at + 1]} << 8;
            at += 2;
            n = asked < size - at ? asked : size - at;
        } else {
            at += n;
            n = 0;
        }
        // A packet of exactly the datagram's bytes, as received.
        Packet datagram(PACKET_NETWORK, static_cast<int32_t>(n));
        if (n) datagram.doBytes(const_cast<uint8_t*>(data + at), static_cast<int32_t>(n));
        datagram.rewindToRead();
        datagram.address = world.nodeAddress;
        at += n;

        const bool bHad = world.host->getNodeCount() > 0;
        world.host->serviceInPacket(&datagram);
        world.host->service();
        if (world.host->bOversizedPayload) return "a payload past the cap was handed over";
        if (bHad && world.host->getNodeCount() == 0) {
            if (world.host->drops != 1) return "the node went without onDisconnect";
            world.node = nullptr;
        }
        if (world.node && world.host->findNodeByUID(NODEUID) == world.node)
            if (const char* failure = checkNode(world.node)) return failure;
    }
    return nullptr;
}

}  // namespace hostfuzz
