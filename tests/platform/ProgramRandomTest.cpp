#include "platform/ProgramRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "support/ChildProcess.h"

namespace {

// Puts back the seed sources that a test replaces.
class ProgramRandomSeed : public testing::Test {
protected:
    SeedSource savedKernel = kernelSeedSource;
    SeedSource savedDevice = deviceSeedSource;
    uint32_t (*savedClock)() = clockSeedSource;
    ~ProgramRandomSeed() override {
        kernelSeedSource = savedKernel;
        deviceSeedSource = savedDevice;
        clockSeedSource = savedClock;
    }
};

bool kernelGives1111(uint32_t* seed) {
    *seed = 0x11111111u;
    return true;
}
bool deviceGives2222(uint32_t* seed) {
    *seed = 0x22222222u;
    return true;
}
bool sourceFails(uint32_t* seed) {
    *seed = 0xDEADBEEFu;  // what a failed read may leave behind
    return false;
}
uint32_t clockGives3333() { return 0x33333333u; }

// The seed a function gives in a process of its own, as the output of a child.
uint32_t seedInChild(uint32_t (*make)()) {
    ChildResult r = runInChild([make] { printf("%u", make()); });
    EXPECT_EQ(r.exitStatus, 0);
    return static_cast<uint32_t>(std::stoul(r.output.empty() ? "0" : r.output));
}

}  // namespace

TEST_F(ProgramRandomSeed, TwoStartUpsGetDifferentSeeds) {
    // Equal only by a 1 in 2^32 chance; the old seed (whole seconds since
    // start) was 0 in both.
    EXPECT_NE(seedInChild(makeStartupSeed), seedInChild(makeStartupSeed));
}

TEST_F(ProgramRandomSeed, EachSystemSourceAnswersFreshValues) {
    for (SeedSource source : {kernelSeedSource, deviceSeedSource}) {
        uint32_t a = 0, b = 0;
        ASSERT_TRUE(source(&a));
        ASSERT_TRUE(source(&b));
        EXPECT_NE(a, b);
    }
}

TEST_F(ProgramRandomSeed, FallsBackSourceBySource) {
    struct Case {
        SeedSource kernel;
        SeedSource device;
        uint32_t expected;
    } cases[] = {
        {kernelGives1111, deviceGives2222, 0x11111111u},
        {sourceFails, deviceGives2222, 0x22222222u},
        {sourceFails, sourceFails, 0x33333333u},
        {nullptr, nullptr, 0x33333333u},
    };
    clockSeedSource = clockGives3333;
    for (const Case& c : cases) {
        kernelSeedSource = c.kernel;
        deviceSeedSource = c.device;
        EXPECT_EQ(makeStartupSeed(), c.expected) << std::hex << c.expected;
    }
}

TEST_F(ProgramRandomSeed, ClockFallbackDiffersBetweenProcesses) {
    // Without the system's sources two runs still start apart.
    const uint32_t first = seedInChild([] {
        kernelSeedSource = sourceFails;
        deviceSeedSource = sourceFails;
        return makeStartupSeed();
    });
    const uint32_t second = seedInChild([] {
        kernelSeedSource = sourceFails;
        deviceSeedSource = sourceFails;
        return makeStartupSeed();
    });
    EXPECT_NE(first, second);
}

TEST_F(ProgramRandomSeed, SeededGeneratorFollowsItsRecurrence) {
    // x := x * 214013 + 2531011, each draw x >> 16.
    seedProgramRandom(0);
    EXPECT_EQ(programRandom(), 38u);
    EXPECT_EQ(programRandom(), 7719u);
    seedProgramRandom(0xFFFFFFFFu);
    EXPECT_EQ(programRandom(), 35u);
}
