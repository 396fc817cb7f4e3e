// A seeded mutation loop over the Ogg sample sources, with the same checks as
// the libFuzzer target (fuzz/OggSourceFuzz.h); the sanitizers watch every read.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "fuzz/OggSourceFuzz.h"
#include "support/LoggedEngine.h"
#include "support/OggFixtures.h"

namespace {

TEST(OggSourceFuzz, SourcesSurviveMutants) {
    LoggedEngine logged;
    const std::string seeds[] = {
        encodeOgg(1, 22050, sineFrames(1, 22050, 3000, 440.0, 0.5)),
        encodeOgg(2, 11025, sineFrames(2, 11025, 2000, 300.0, 0.7)),
    };
    // The fixed seed draws the same edits on every run, so the round number in a failure leads
    // back to its mutant; only the number of rounds depends on the speed of the machine.
    std::mt19937 random(20261212);
    const auto start = std::chrono::steady_clock::now();
    int rounds = 0;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < 3.0) {
        const std::string& seed = seeds[rounds % 2];
        std::vector<uint8_t> bytes(seed.begin(), seed.end());
        for (int steps = 1 + static_cast<int>(random() % 4); steps > 0; --steps) {
            // The position is drawn afresh for each edit, since a cut in an earlier step may have
            // shortened the data.
            const size_t at = random() % bytes.size();
            switch (random() % 4) {
                case 0: bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8)); break;
                case 1: bytes[at] = static_cast<uint8_t>(random()); break;
                case 2: bytes[at] = (random() % 2) ? 0xFF : 0x00; break;
                // A cut at 0 keeps one byte: an empty vector would make the next step's random() %
                // bytes.size() divide by zero.
                case 3: bytes.resize(at > 0 ? at : 1); break;
            }
        }
        const char* failure = oggfuzz::runOggSources(bytes.data(), bytes.size());
        ASSERT_EQ(failure, nullptr) << failure << " in round " << rounds;
        ++rounds;
    }
    EXPECT_GT(rounds, 10);
}

}  // namespace
