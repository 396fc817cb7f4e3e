// The host's datagram input under the checks of the fuzz target, from
// datagrams a real sender wrote and from deterministic mutations of them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/HostDatagramFuzz.h"
#include "engine/net/EmulatedPacket.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Datagrams as the node's host sends them to the fuzzed host: two payloads
// (one and three fragments), with a resend request and an acknowledgement.
std::vector<Bytes> senderDatagrams() {
    OqaNetwork* previous = OQA->pNetwork;
    OQA->pNetwork = new OqaNetwork();
    std::vector<Bytes> out;
    {
        NetHost sender(L"QV5demo", L"Peer", 2, false, 5.05);
        sender.hostUID = hostfuzz::NODEUID;
        sender.connection = new NetConnection(NetAddress(L"localhost", 0));
        sender.bOwnsConnection = true;
        Packet from(PACKET_NETWORK, 0);
        from.address = NetAddress(0x7F000001u, 9);
        Node* node = sender.addNode(&from, L"Fuzzed");
        node->nodeUID = hostfuzz::HOSTUID;
        // The fuzzed host sent three fragments; one arrived, so 1 and 2 are asked for.
        node->sequenceIn = 0;
        Packet* arrived = new Packet(PACKET_NETWORK, 4);
        arrived->rewindToRead();
        arrived->sequence = 3;
        node->inQarrived.appendChild(arrived);
        for (int32_t size : {10, 1500}) {
            Packet payload(PACKET_NETWORK, size);
            for (int32_t i = 0; i < size; ++i) {
                uint8_t b = static_cast<uint8_t>(i * 7);
                payload.doBytes(&b, 1);
            }
            sender.sendToNode(node, &payload);
        }
        for (BasicLink* l = OQA->pNetwork->emulatedQueue.firstChild; l; l = l->next) {
            auto* d = static_cast<EmulatedPacket*>(l);
            out.emplace_back(d->bytes.begin(), d->bytes.end());
        }
        OQA->pNetwork->emulatedQueue.deleteAllChildren();
        node->inQarrived.deleteAllChildren();
    }
    delete OQA->pNetwork;
    OQA->pNetwork = previous;
    return out;
}

void appendDatagram(Bytes& input, const Bytes& d) {
    input.push_back(static_cast<uint8_t>(d.size()));
    input.push_back(static_cast<uint8_t>(d.size() >> 8));
    input.insert(input.end(), d.begin(), d.end());
}

std::vector<Bytes> makeSeeds() {
    const std::vector<Bytes> datagrams = senderDatagrams();
    std::vector<Bytes> seeds;
    for (uint8_t server : {0, 1}) {
        Bytes all{server};
        for (const Bytes& d : datagrams) appendDatagram(all, d);
        seeds.push_back(all);
        // Last first.
        Bytes reversed{server};
        for (auto it = datagrams.rbegin(); it != datagrams.rend(); ++it) appendDatagram(reversed, *it);
        seeds.push_back(reversed);
    }
    // CONNECT to a server, then DISCONNECT from the node.
    Bytes handshake{1};
    appendDatagram(handshake, {0xFB, 0xFC, 0xFD, 0xFE, 0, 0, 0, 0, 7, 0xFB ^ 0 ^ 0xAA});
    appendDatagram(handshake, {0xFB, 0xFC, 0xFD, 0xFE, 3, 0, 0, 0, 0x78, 0x56, 0x34, 0x12});
    seeds.push_back(handshake);
    return seeds;
}

uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

void mutate(Bytes& input, uint32_t& rng) {
    const int edits = 1 + static_cast<int>(nextRandom(rng) % 4);
    for (int e = 0; e < edits && input.size() > 1; ++e) {
        const size_t at = 1 + nextRandom(rng) % (input.size() - 1);
        switch (nextRandom(rng) % 5) {
            case 0: input[at] ^= static_cast<uint8_t>(1u << (nextRandom(rng) % 8)); break;
            case 1: input[at] = static_cast<uint8_t>(nextRandom(rng)); break;
            case 2: input.erase(input.begin() + static_cast<ptrdiff_t>(at)); break;
            case 3: input.insert(input.begin() + static_cast<ptrdiff_t>(at), static_cast<uint8_t>(nextRandom(rng))); break;
            case 4: input.resize(at); break;
        }
    }
}

}  // namespace

TEST(HostDatagramFuzz, SenderDatagramsAreTakenWhole) {
    Oqa engine{Oqa::BareTag{}};
    const std::vector<Bytes> seeds = makeSeeds();
    ASSERT_GE(seeds.size(), 5u);
    for (const Bytes& seed : seeds) EXPECT_EQ(hostfuzz::runHostDatagrams(seed.data(), seed.size()), nullptr);
    // Both payloads reach the host; the node stays.
    hostfuzz::World world(true);
    const std::vector<Bytes> datagrams = senderDatagrams();
    ASSERT_EQ(datagrams.size(), 4u);
    for (const Bytes& d : datagrams) {
        Packet p(PACKET_NETWORK, static_cast<int32_t>(d.size()));
        p.doBytes(const_cast<uint8_t*>(d.data()), static_cast<int32_t>(d.size()));
        p.rewindToRead();
        p.address = world.nodeAddress;
        world.host->serviceInPacket(&p);
    }
    EXPECT_EQ(world.node->sequenceIn, 4);
    EXPECT_EQ(world.host->inQready.getChildCount(), 2u);
    // Each payload's first fragment asks for one of the gaps.
    EXPECT_EQ(world.host->connection->getStatistics()->resendRequests, 2);
}

TEST(HostDatagramFuzz, SeededMutationsKeepTheChecks) {
    Oqa engine{Oqa::BareTag{}};
    const char* env = std::getenv("OQA_PACKET_FUZZ_SECONDS");
    const double seconds = env ? std::atof(env) : 2.0;
    const std::vector<Bytes> seeds = makeSeeds();
    uint32_t rng = 29;
    int runs = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        for (int batch = 0; batch < 16; ++batch, ++runs) {
            Bytes input = seeds[nextRandom(rng) % seeds.size()];
            mutate(input, rng);
            const char* failure = hostfuzz::runHostDatagrams(input.data(), input.size());
            ASSERT_EQ(failure, nullptr) << failure << " after " << runs << " runs";
        }
    }
    std::printf("[ fuzz     ] %d mutated datagram series run\n", runs);
}
