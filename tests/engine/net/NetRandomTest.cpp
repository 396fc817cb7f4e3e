/*
 * Checks a Mersenne Twister generator against known outputs and std::mt19937, then its exact
 * memory layout, its bounded integer and float draws, and the permission hook those draws ask
 * first. The index steers the state: 625 before seeding, 624 once seeded, then the slot of the
 * next word, with a new block made when the 624 words run out. The hook is a static pointer shared
 * by the generators, so the tests run on a fixture that puts it back.
 */
#include "engine/net/NetRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "support/ExpectFatal.h"

namespace {

// Restores the draw check that a test replaces.
class NetRandomTest : public testing::Test {
protected:
    // Read while the fixture is built, before the test body runs; the destructor restores it even
    // when an assertion ends the test early.
    bool (*savedCheck)() = NetRandom::drawAllowed;
    ~NetRandomTest() override { NetRandom::drawAllowed = savedCheck; }
};

using NetRandomDeathTest = NetRandomTest;

// The word that tempers to `output`: each tempering step is undone by
// iterating it to its fixed point.
uint32_t untemper(uint32_t output) {
    auto undo = [](uint32_t y, auto step) {
        uint32_t x = y;
        // Each pass settles at least as many further bits as the step shifts by, so the shift by 7
        // needs five passes and 32 are enough for the four steps.
        for (int i = 0; i < 32; ++i) x = y ^ step(x);
        return x;
    };
    uint32_t y = output;
    // The steps are undone in the reverse of the order in which tempering applies them, so the
    // shift by 18, applied last, goes first.
    y = undo(y, [](uint32_t x) { return x >> 18; });
    y = undo(y, [](uint32_t x) { return (x << 15) & 0xefc60000u; });
    y = undo(y, [](uint32_t x) { return (x << 7) & 0x9d2c5680u; });
    y = undo(y, [](uint32_t x) { return x >> 11; });
    return y;
}

TEST_F(NetRandomTest, OutputsMatchTheReferenceGenerator) {
    NetRandom r;
    r.seed(5489);
    EXPECT_EQ(r.next(), 3499211612u);
    // The reference's 10,000th output for its default seed.
    for (int i = 2; i < 10000; ++i) r.next();
    // One draw above and 9,998 in the loop make 9,999, so this is the 10,000th.
    EXPECT_EQ(r.next(), 4123659995u);

    // Three regenerations' worth of outputs against the standard library's
    // engine, which follows the same reference.
    for (uint32_t seed : {0u, 1u, 5489u, 3499211612u, 0xFFFFFFFFu}) {
        NetRandom mine;
        mine.seed(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 3 * NetRandom::stateWords + 5; ++i)
            ASSERT_EQ(mine.next(), reference()) << "seed " << seed << " draw " << i;
    }
}

TEST_F(NetRandomTest, UnseededGeneratorStartsFromTheDefaultSeed) {
    NetRandom fresh;
    EXPECT_EQ(fresh.index, NetRandom::indexUnseeded);
    EXPECT_EQ(fresh.next(), 3499211612u);
    NetRandom seeded;
    seeded.seed(NetRandom::defaultSeed);
    // Drops the output that fresh has already given, so both stand at their second draw; 700 more
    // cross a regeneration.
    seeded.next();
    for (int i = 0; i < 700; ++i) ASSERT_EQ(fresh.next(), seeded.next());
}

TEST_F(NetRandomTest, StateLayoutIsFiveThousandBytes) {
    EXPECT_EQ(sizeof(NetRandom), 5000u);
    EXPECT_EQ(offsetof(NetRandom, state), 0u);
    EXPECT_EQ(offsetof(NetRandom, index), 4992u);
    EXPECT_EQ(offsetof(NetRandom, fill), 4996u);

    auto bytesOf = [](const NetRandom& r, size_t offset, size_t n) {
        const auto* p = reinterpret_cast<const uint8_t*>(&r) + offset;
        return std::vector<uint8_t>(p, p + n);
    };
    NetRandom r;
    EXPECT_EQ(bytesOf(r, 4992, 4), (std::vector<uint8_t>{0x71, 0x02, 0, 0}));  // 625
    r.seed(5489);
    // Word 0 is the seed, word 1 the reference's 1301868182, little-endian in
    // 8-byte slots.
    EXPECT_EQ(bytesOf(r, 0, 16), (std::vector<uint8_t>{0x71, 0x15, 0, 0, 0, 0, 0, 0,  //
                                                       0x96, 0xee, 0x98, 0x4d, 0, 0, 0, 0}));
    EXPECT_EQ(bytesOf(r, 4992, 4), (std::vector<uint8_t>{0x70, 0x02, 0, 0}));  // 624
    r.next();
    EXPECT_EQ(bytesOf(r, 4992, 4), (std::vector<uint8_t>{0x01, 0, 0, 0}));
    // The slots are 64 bits wide but hold 32-bit words, so the upper halves must still be zero
    // after a regeneration.
    for (int i = 0; i < NetRandom::stateWords; ++i) ASSERT_EQ(r.state[i] >> 32, 0u) << "slot " << i;
}

TEST_F(NetRandomTest, BoundedDraws) {
    struct Case {
        const char* name;
        int32_t n;
        // The value -1000 in n selects getF, so getI cannot be tested with it in this table.
        float x;  // used when n is -1000
        bool draws;
    };
    const Case cases[] = {
        {"getI of 0", 0, 0, false},          {"getI of 1", 1, 0, true},
        {"getI of 6", 6, 0, true},           {"getI of 2^31-1", 2147483647, 0, true},
        {"getI of -5", -5, 0, false},        {"getF of 0", -1000, 0.0f, false},
        {"getF of 1", -1000, 1.0f, true},    {"getF of 2 pi", -1000, 6.2831853f, true},
        {"getF of -3", -1000, -3.0f, true},  {"getF of 1e30", -1000, 1e30f, true},
    };
    for (const Case& c : cases) {
        for (uint32_t seed : {7u, 5489u, 123456789u}) {
            NetRandom r, twin;
            r.seed(seed);
            twin.seed(seed);
            // The first draw builds the block and leaves the index at 1. Without it, a draw would
            // take the index from 624 to 1 and the check for a step of one would fail.
            r.next();
            twin.next();
            const int32_t indexBefore = r.index;
            const uint32_t expectedOutput = NetRandom(twin).next();
            if (c.n != -1000) {
                const int32_t got = r.getI(c.n);
                // The draws flag is tested first, which also keeps the row with n of 0 from
                // dividing by zero.
                const int32_t want = c.draws ? static_cast<int32_t>(expectedOutput % static_cast<uint32_t>(c.n)) : 0;
                EXPECT_EQ(got, want) << c.name;
                EXPECT_TRUE(!c.draws || (got >= 0 && got < c.n)) << c.name;
            } else {
                const float got = r.getF(c.x);
                const double x = c.x;
                // The scaling is done in double and narrowed last. The range check below includes
                // the bound because narrowing can reach it: output 4294967294 with a bound of 10
                // gives about 9.999999998, which rounds to 10.0f.
                const float want =
                    c.draws ? static_cast<float>(std::fmod(expectedOutput * x / 4294967295.0, x)) : 0.0f;
                EXPECT_EQ(got, want) << c.name;
                EXPECT_TRUE(c.x >= 0 ? (got >= 0 && got <= c.x) : (got <= 0 && got >= c.x)) << c.name;
            }
            EXPECT_EQ(r.index, indexBefore + (c.draws ? 1 : 0)) << c.name;
        }
    }
}

TEST_F(NetRandomTest, TopOutputGivesZeroForFloats) {
    NetRandom r;
    r.seed(99);
    r.next();
    // After one draw the index is 1, so the planted word is the one the next draw tempers.
    r.state[r.index] = untemper(0xFFFFFFFFu);
    NetRandom copy = r;
    EXPECT_EQ(copy.next(), 0xFFFFFFFFu);
    // The top output scales to exactly 10, and the remainder of 10 by 10 is 0, so the result wraps
    // instead of reaching the bound.
    EXPECT_EQ(r.getF(10.0f), 0.0f);
}

TEST_F(NetRandomTest, CopiedStateContinuesTheSequence) {
    NetRandom source;
    source.seed(20240601);
    for (int i = 0; i < 700; ++i) source.next();
    NetRandom target;
    target.seed(1);
    // The target was seeded differently, so only the copied bytes can make the sequences agree.
    // The source stands 76 words into its second block, and the 1,300 draws cross two more
    // regenerations.
    std::memcpy(static_cast<void*>(&target), &source, sizeof(NetRandom));
    for (int i = 0; i < 1300; ++i) ASSERT_EQ(target.next(), source.next()) << "draw " << i;
}

TEST_F(NetRandomTest, DrawCheckIsAskedOnEveryBoundedDraw) {
    // Static because the hook is a plain function pointer, which a capturing lambda cannot become;
    // reset below since it outlives one run of the test.
    static int asked;
    asked = 0;
    NetRandom::drawAllowed = [] {
        ++asked;
        return true;
    };
    NetRandom r;
    r.getI(0);
    r.getI(10);
    r.getF(0.0f);
    r.getF(2.0f);
    EXPECT_EQ(asked, 4);
}

TEST_F(NetRandomDeathTest, DrawOutsidePeerIdenticalCodeIsFatal) {
    NetRandom::drawAllowed = [] { return false; };
    NetRandom r;
    const std::string statement = regexLiteral("THEROLE->bExecutesOnServer && THEROLE->bExecutesOnClient");
    EXPECT_FATAL(r.getI(10), statement);
    EXPECT_FATAL(r.getF(1.0f), statement);
    // A bound of 0 takes no draw but is still fatal, so the check must come before the early
    // return.
    EXPECT_FATAL(r.getI(0), statement);
}

}  // namespace
