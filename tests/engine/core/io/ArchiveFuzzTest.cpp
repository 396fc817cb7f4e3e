// Seeded mutation loops over the readers of archive directories and sealed
// blocks, with the same checks as the libFuzzer targets
// (fuzz/WadDirectoryFuzz.h, fuzz/SealedReaderFuzz.h); the sanitizers watch
// every read.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fuzz/SealedReaderFuzz.h"
#include "fuzz/WadDirectoryFuzz.h"
#include "engine/core/io/SealedBlock.h"
#include "engine/core/io/WadFormat.h"
#include "wadwriter/WadWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Whichever of the two limits comes first ends a loop. The time is checked between rounds, so a
// long round is not cut short.
constexpr double SECONDS_PER_LOOP = 2.0;
constexpr int MAX_ROUNDS = 200000;

// Damages a copy of an input in random ways. The generator starts from a fixed seed, so a loop
// meets the same mutants in the same order each run; how many it reaches depends on the time.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : random(seed) {}

    // Works on its own copy, which keeps the seeds intact and lets mutationLoop() assign the
    // result to the buffer it passed in. One to four steps are stacked.
    Bytes mutate(Bytes bytes) {
        const int steps = 1 + pick(4);
        for (int i = 0; i < steps; ++i) step(bytes);
        return bytes;
    }
    // Gives 0 to n - 1. n must be positive, as a remainder by 0 is undefined, so the steps test
    // for an empty buffer first.
    int pick(int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); }

private:
    std::mt19937 random;

    void step(Bytes& bytes) {
        static const uint32_t words[] = {0, 1, 2, 91, 92, 93, 0x7F, 0x80, 0xFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
        const size_t n = bytes.size();
        switch (pick(6)) {
            case 0:  // one bit
                if (n) bytes[pick(static_cast<int>(n))] ^= static_cast<uint8_t>(1u << pick(8));
                break;
            case 1:  // one byte
                if (n) bytes[pick(static_cast<int>(n))] = static_cast<uint8_t>(random());
                break;
            case 2:  // a telling 32-bit word, aligned as the fields are
                if (n >= 4) {
                    // Rounding down keeps the word aligned and inside the buffer: with n = 10,
                    // pick(7) gives 0 to 6, so at is 0 or 4 and the last byte written is at 7.
                    const size_t at = static_cast<size_t>(pick(static_cast<int>(n - 3))) & ~size_t{3};
                    uint32_t word = words[pick(sizeof words / sizeof words[0])];
                    // One time in three the word becomes n - 1, n or n + 1, the values around the
                    // buffer's own size.
                    if (pick(3) == 0) word = static_cast<uint32_t>(n) + static_cast<uint32_t>(pick(3)) - 1;
                    WadFormat::writeU32(bytes.data() + at, word);
                }
                break;
            case 3:  // cut
                bytes.resize(n ? static_cast<size_t>(pick(static_cast<int>(n))) : 0);
                break;
            case 4:  // grow
                for (int i = pick(100); i > 0; --i) bytes.push_back(static_cast<uint8_t>(random()));
                break;
            default:  // copy a run inside
                if (n > 1) {
                    const size_t from = static_cast<size_t>(pick(static_cast<int>(n)));
                    const size_t to = static_cast<size_t>(pick(static_cast<int>(n)));
                    // The later offset bounds the run: n = 100, from = 90 and to = 20 allow at
                    // most 10 bytes. Source and target can overlap, hence memmove().
                    const size_t length = std::min(n - std::max(from, to), static_cast<size_t>(pick(64)));
                    memmove(bytes.data() + to, bytes.data() + from, length);
                }
                break;
        }
    }
};

// Runs body on mutants of the seeds for a few seconds.
template <class Body>
int mutationLoop(const std::vector<Bytes>& seeds, uint32_t seed, Body body) {
    Mutator mutator(seed);
    const auto start = std::chrono::steady_clock::now();
    int rounds = 0;
    // Needs at least one seed, as does the pick among the seeds below.
    Bytes previous = seeds[0];
    while (rounds < MAX_ROUNDS &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < SECONDS_PER_LOOP) {
        // Mostly fresh seeds, sometimes the last mutant again, to go deeper.
        const Bytes& base = mutator.pick(4) == 0 ? previous : seeds[mutator.pick(static_cast<int>(seeds.size()))];
        previous = mutator.mutate(base);
        body(previous);
        ++rounds;
        // A failed ASSERT in body leaves only the lambda, so the loop has to look for the failure
        // itself to stop at the first mutant that breaks a check.
        if (testing::Test::HasFatalFailure()) break;
    }
    return rounds;
}

const uint32_t FUZZ_KEY = sealedfuzz::key();

TEST(ArchiveFuzz, DirectoryReaderSurvivesMutants) {
    std::vector<Bytes> seeds;
    // One seed with scrambling and one without, each holding a short, a 700-byte, an empty and a
    // long-named entry.
    for (bool bScramble : {true, false}) {
        WadWriter writer(WAD_DEFAULT_NAME_MASK, bScramble);
        writer.add(L"a.txt", "alpha", 5, false);
        const std::string packed(700, 'q');
        writer.add(L"gfx/packed.bin", packed.data(), static_cast<int>(packed.size()), true);
        writer.add(L"empty", "", 0, false);
        writer.add(std::wstring(80, L'n'), "name without NUL", 16, true);
        seeds.push_back(writer.toBytes());
    }
    const int rounds = mutationLoop(seeds, 20240611u, [](const Bytes& bytes) {
        const char* failure = wadfuzz::runDirectoryReader(bytes.data(), bytes.size());
        ASSERT_EQ(failure, nullptr) << failure;
    });
    // Fails if the loop ended after too few mutants to mean anything.
    EXPECT_GT(rounds, 100);
}

TEST(ArchiveFuzz, SealedReaderSurvivesMutants) {
    std::vector<Bytes> seeds;
    for (int length : {1, 100, 3000}) {
        Bytes record(static_cast<size_t>(length));
        // The remainder stays below 251 and so fits a byte: i = 16 gives 256 % 251 = 5.
        for (int i = 0; i < length; ++i) record[static_cast<size_t>(i)] = static_cast<uint8_t>(i * i % 251);
        SealedBlock block;
        ASSERT_TRUE(block.seal(record.data(), length, FUZZ_KEY));
        // Copies the sealed bytes out, since block is gone at the end of the iteration.
        seeds.emplace_back(block.contents.data, block.contents.data + block.size());
    }
    const int rounds = mutationLoop(seeds, 777u, [](const Bytes& bytes) {
        const char* failure = sealedfuzz::runSealedReader(bytes.data(), bytes.size());
        ASSERT_EQ(failure, nullptr) << failure;
    });
    EXPECT_GT(rounds, 100);
}

}  // namespace
