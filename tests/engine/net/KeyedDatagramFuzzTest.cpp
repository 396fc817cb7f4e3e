// A host's datagrams on a real socket under the checks of the keyed fuzz
// target: what a peer of the handshake writes passes the session's check,
// the same bytes unkeyed change nothing, and deterministic mutations of the
// seeds keep every check.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/KeyedDatagramFuzz.h"
#include "support/ByteMutator.h"

// The writer's two payloads and its DISCONNECT, from both sides of the
// handshake: sealed they are taken (from A, or from B, where the node then
// follows), as they are they fail the session's check.
TEST(KeyedDatagramFuzz, SealedDatagramsPassAndUnkeyedOnesChangeNothing) {
    Oqa engine{Oqa::BareTag{}};
    const std::vector<keyedfuzz::Bytes> datagrams = keyedfuzz::writerDatagrams();
    ASSERT_EQ(datagrams.size(), 5u);
    using keyedfuzz::FROMB;
    using keyedfuzz::SEALED;
    struct Case {
        const char* name;
        uint8_t how;
        // The handshake in the input rather than by the harness.
        bool bHandshakeInInput;
        int payloads;
        int nodes;
    };
    const Case cases[] = {
        {"sealed", SEALED, false, 2, 0},
        {"unkeyed", 0, false, 0, 1},
        {"sealed, from the other port", SEALED | FROMB, false, 2, 0},
        {"sealed, the handshake in the input", SEALED, true, 2, 0},
    };
    for (bool bServer : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bServer ? ", server" : ", client"));
            std::vector<keyedfuzz::Step> steps =
                c.bHandshakeInInput ? keyedfuzz::handshakeSteps(bServer) : std::vector<keyedfuzz::Step>{};
            for (const keyedfuzz::Bytes& d : datagrams) steps.push_back({c.how, d});
            const keyedfuzz::Bytes input =
                keyedfuzz::writeInput(uint8_t((bServer ? 1 : 0) | (c.bHandshakeInInput ? 2 : 0)), steps);
            keyedfuzz::Outcome outcome;
            const char* failure = keyedfuzz::runKeyedDatagrams(input.data(), input.size(), &outcome);
            EXPECT_EQ(failure, nullptr) << failure;
            EXPECT_EQ(outcome.payloads, c.payloads);
            EXPECT_EQ(outcome.nodes, c.nodes);
        }
    }
}

TEST(KeyedDatagramFuzz, SeededMutationsKeepTheChecks) {
    Oqa engine{Oqa::BareTag{}};
    const char* env = std::getenv("OQA_PACKET_FUZZ_SECONDS");
    const double seconds = env ? std::atof(env) : 2.0;
    const std::vector<keyedfuzz::Bytes> seeds = keyedfuzz::makeSeeds();
    for (const keyedfuzz::Bytes& seed : seeds) {
        const char* failure = keyedfuzz::runKeyedDatagrams(seed.data(), seed.size());
        ASSERT_EQ(failure, nullptr) << failure;
    }
    const int rounds = ByteMutator::loop(seeds, 0x5eed7e1du, seconds, 1 << 30, [](const keyedfuzz::Bytes& input) {
        const char* failure = keyedfuzz::runKeyedDatagrams(input.data(), input.size());
        ASSERT_EQ(failure, nullptr) << failure;
    });
    EXPECT_GT(rounds, 10);
    std::printf("[ fuzz     ] %d mutated keyed datagram series run\n", rounds);
}
