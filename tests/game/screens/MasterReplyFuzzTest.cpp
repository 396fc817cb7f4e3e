// Seeded mutation loop over the master server's reply reader, with the
// checks of the libFuzzer target (fuzz/MasterReplyFuzz.h).
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Oqa.h"
#include "fuzz/MasterReplyFuzz.h"
#include "support/ByteMutator.h"

// Replays every seed unchanged, then feeds mutants of them to the same reader; the fixed seed
// value starts each run from the same state.
TEST(MasterReplyFuzz, ReaderSurvivesMutantsOfEveryReply) {
    Oqa engine{Oqa::BareTag{}};
    const std::vector<ByteMutator::Bytes> seeds = {
        {0x02, 0x00, 0x00, 0xF0, 0x41},
        {0x00, 0x04, 0xC8, 0xDF, 0xD9, 0xD3},
        {0x03, 0x01, 0x01, 0x00, 0x00, 0x7F, 0xFD, 0x6C, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBC},
        {0x03, 0x00, 0x02, 0x00, 0x00, 0x7F, 0xFE, 0x6C, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x00},
    };
    // A null result means no check failed. An unmutated seed that fails stops the test before any
    // mutation.
    for (const ByteMutator::Bytes& seed : seeds) ASSERT_EQ(masterreplyfuzz::runMasterReplyReader(seed.data(), seed.size()), nullptr);
    const int rounds = ByteMutator::loop(seeds, 0x5eed4501u, 2.0, 50000, [&](const ByteMutator::Bytes& bytes) {
        // ASSERT_EQ leaves only this lambda, not the test body.
        const char* failure = masterreplyfuzz::runMasterReplyReader(bytes.data(), bytes.size());
        ASSERT_EQ(failure, nullptr) << failure;
    });
    // Too few rounds would prove little.
    EXPECT_GT(rounds, 100);
}
