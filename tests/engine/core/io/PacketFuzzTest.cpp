// The packet fuzz target's checks, driven by a seeded mutation loop for a
// bounded time (OQA_PACKET_FUZZ_SECONDS, default 3).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "fuzz/PacketReaderFuzz.h"
#include "support/HexText.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Well-formed inputs: every operation in order under each flag set, and
// random scripts.
std::vector<Bytes> makeSeeds() {
    // The generator starts from a fixed number, so each call returns the same 56 seeds, seven for
    // each of the eight flag sets.
    std::vector<Bytes> seeds;
    uint32_t rng = 20240611;
    for (uint8_t flagBits = 0; flagBits < 8; ++flagBits) {
        std::vector<uint8_t> all;
        // The remainder of a script byte by OP_COUNT is the operation, the quotient runs from 0 to
        // 10. Adding flagBits shifts the quotient: operation 3 gets 3 under flag set 0 and 10
        // under flag set 7.
        for (int op = 0; op < packetfuzz::OP_COUNT; ++op)
            all.push_back(static_cast<uint8_t>(op + packetfuzz::OP_COUNT * ((op + flagBits) % 11)));
        // Cuts the script, or pads it with zero bytes, to 31, which is also the longest random
        // script.
        all.resize(31);
        seeds.push_back(packetfuzz::buildSeed(flagBits, all, rng));
        for (int k = 0; k < 6; ++k) {
            std::vector<uint8_t> script(1 + packetfuzz::nextRandom(rng) % 31);
            for (uint8_t& b : script)
                b = static_cast<uint8_t>(packetfuzz::nextRandom(rng) % (packetfuzz::OP_COUNT * 11));
            seeds.push_back(packetfuzz::buildSeed(flagBits, script, rng));
        }
    }
    return seeds;
}

void mutate(Bytes& input, uint32_t& rng) {
    static const uint8_t interesting[] = {0x00, 0xFF, 0x7F, 0x80, 0x3F, 0x40, 0xC0, 0x10, 0xEF, 0x08};
    // An empty range gives 0, so on an empty input the position is 0: inserting there is valid,
    // while the cases that index or erase test for emptiness first.
    auto pick = [&](size_t n) { return n ? packetfuzz::nextRandom(rng) % n : 0; };
    const int count = 1 + static_cast<int>(pick(4));
    for (int k = 0; k < count; ++k) {
        const size_t at = pick(input.size());
        switch (pick(8)) {
            case 0:
                if (!input.empty()) input[at] ^= static_cast<uint8_t>(1u << pick(8));
                break;
            case 1:
                if (!input.empty()) input[at] = static_cast<uint8_t>(pick(256));
                break;
            case 2: input.insert(input.begin() + static_cast<ptrdiff_t>(at), static_cast<uint8_t>(pick(256))); break;
            case 3:
                if (!input.empty()) input.erase(input.begin() + static_cast<ptrdiff_t>(at));
                break;
            // The new size is between 0 and the present one, so this only ever shortens the input.
            case 4: input.resize(pick(input.size() + 1)); break;
            case 5:
                if (!input.empty()) input[at] = interesting[pick(sizeof interesting)];
                break;
            case 6: {
                // Duplicates a run of bytes.
                const size_t n = std::min<size_t>(pick(16), input.size() - at);
                // The run is copied out first, because a vector must not be given a range of its
                // own elements to insert. The minimum above keeps at + n within the input.
                Bytes run(input.begin() + static_cast<ptrdiff_t>(at),
                          input.begin() + static_cast<ptrdiff_t>(at + n));
                input.insert(input.begin() + static_cast<ptrdiff_t>(at), run.begin(), run.end());
                break;
            }
            default:
                // A long varint.
                input.insert(input.begin() + static_cast<ptrdiff_t>(at), 5, 0xFF);
                break;
        }
    }
}

TEST(PacketFuzz, SeedsReadBackCleanly) {
    Oqa engine{Oqa::BareTag{}};
    for (const Bytes& seed : makeSeeds()) {
        bool malformed = true;
        std::wstring reason;
        const char* failure = packetfuzz::runPacketReader(seed.data(), seed.size(), &malformed, &reason);
        EXPECT_EQ(failure, nullptr) << failure << " on " << hexOf(seed);
        EXPECT_FALSE(malformed) << std::string(reason.begin(), reason.end()) << " on " << hexOf(seed);
    }
}

TEST(PacketFuzz, SeededMutationsKeepReaderChecks) {
    Oqa engine{Oqa::BareTag{}};
    const char* env = std::getenv("OQA_PACKET_FUZZ_SECONDS");
    // The variable has to hold a positive number: atof turns other text into 0, no batch runs, and
    // the check for malformed packets at the end fails.
    const double seconds = env ? std::atof(env) : 3.0;
    const std::vector<Bytes> seeds = makeSeeds();
    uint32_t rng = 7;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int runs = 0, malformedRuns = 0;
    while (std::chrono::steady_clock::now() < end) {
        // The clock is read once per 64 packets, so a run may end slightly after its time.
        for (int batch = 0; batch < 64; ++batch, ++runs) {
            Bytes input = seeds[packetfuzz::nextRandom(rng) % seeds.size()];
            mutate(input, rng);
            bool malformed = false;
            const char* failure = packetfuzz::runPacketReader(input.data(), input.size(), &malformed);
            ASSERT_EQ(failure, nullptr) << failure << " on " << hexOf(input);
            malformedRuns += malformed;
        }
    }
    std::printf("[ fuzz     ] %d mutated packets read, %d malformed\n", runs, malformedRuns);
    // Both outcomes have to occur: mutations that break nothing, or break everything, would leave
    // one side of the reader untested.
    EXPECT_GT(malformedRuns, 0);
    EXPECT_LT(malformedRuns, runs);
}

}  // namespace
