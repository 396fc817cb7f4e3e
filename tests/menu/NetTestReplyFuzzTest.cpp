// Seeded mutation loop over the connection test's reply reader, with the
// checks of the libFuzzer target (fuzz/NetTestReplyFuzz.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "fuzz/NetTestReplyFuzz.h"
#include "support/ByteMutator.h"

TEST(NetTestReplyFuzz, ReaderSurvivesMutantsOfEveryReply) {
    Oqa engine{Oqa::BareTag{}};
    auto bytes = [](const std::string& s) { return ByteMutator::Bytes(s.begin(), s.end()); };
    // Built from a pointer and a length, the fourth seed keeps its zero bytes, at which a plain
    // literal would end.
    const std::vector<ByteMutator::Bytes> seeds = {
        bytes("masterServer=10.1.2.3:700\nmessage=Welcome\n"),
        bytes("OK"),
        bytes("line one\r\nline two\nmessage=x\x1e\n"),
        bytes(std::string("\x04\x03\x02\x01\x00\x00\x00\x00", 8) + std::string(16, '\0')),
        bytes("\xEF\xBB\xBF[x]\nmasterServer=255.255.255.255:5"),
    };
    // The unchanged seeds must pass first, so that a failure in the loop comes from a mutation.
    for (const ByteMutator::Bytes& seed : seeds)
        ASSERT_EQ(nettestreplyfuzz::runNetTestReplyReader(seed.data(), seed.size()), nullptr);
    const int rounds = ByteMutator::loop(seeds, 0x5eed7101u, 1.0, 30000, [&](const ByteMutator::Bytes& mutant) {
        // Null is a pass; anything else is the text printed with the failure.
        const char* failure = nettestreplyfuzz::runNetTestReplyReader(mutant.data(), mutant.size());
        ASSERT_EQ(failure, nullptr) << failure;
    });
    // A loop that hardly ran would otherwise pass without having tested much.
    EXPECT_GT(rounds, 100);
}
