/*
 * Checks how the random seed for a run is chosen: parse accepts or refuses a text, and choose
 * applies the OQA_RANDOM_SEED variable or falls back to the system's seed. The kernel source is
 * replaced by a fixed one, so the fallback has a known value.
 */
#include "platform/StartupSeed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ProgramRandom.h"
#include "support/ScopedEnv.h"

namespace {

bool systemGives777(uint32_t* seed) {
    *seed = 777u;
    return true;
}

}  // namespace

// Digits alone are accepted, read as decimal even with leading zeros, up to 4294967295, the
// largest 32-bit value. Signs, spaces, hex and exponents are refused, though common library
// parsers would take some of them.
TEST(StartupSeed, OnlyAPlainNumberOf32BitsIsASeed) {
    struct Case {
        const char* text;
        bool bSeed;
        uint32_t seed;
    };
    const Case cases[] = {
        {"0", true, 0u},
        {"12345", true, 12345u},
        {"007", true, 7u},
        {"4294967295", true, 4294967295u},
        {"4294967296", false, 0u},
        {"99999999999999999999999", false, 0u},
        {"", false, 0u},
        {"-1", false, 0u},
        {"+5", false, 0u},
        {" 5", false, 0u},
        {"5 ", false, 0u},
        {"12x", false, 0u},
        {"0x10", false, 0u},
        {"1e3", false, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // No row expects 31, so finding it afterwards proves that nothing was written.
        uint32_t seed = 31u;
        EXPECT_EQ(StartupSeed::parse(c.text, &seed), c.bSeed);
        // A refused text leaves the seed as it was.
        EXPECT_EQ(seed, c.bSeed ? c.seed : 31u);
    }
}

// The variable absent, a number, and not a number: the system's seed unless
// a plain number is given, and a text that is none is told apart.
TEST(StartupSeed, TheEnvironmentsNumberOrTheSystemsSeed) {
    kernelSeedSource = systemGives777;
    struct Case {
        const char* name;
        std::optional<std::string> variable;
        StartupSeed::Source source;
        uint32_t seed;
    };
    const Case cases[] = {
        {"absent", std::nullopt, StartupSeed::SYSTEM, 777u},
        {"a number", "4000000000", StartupSeed::GIVEN, 4000000000u},
        {"zero", "0", StartupSeed::GIVEN, 0u},
        {"not a number", "seed", StartupSeed::REFUSED, 777u},
        {"empty", "", StartupSeed::REFUSED, 777u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held in an optional because the two branches construct it differently, yet it must live
        // until choose has run.
        std::optional<ScopedEnv> given;
        if (c.variable)
            given.emplace("OQA_RANDOM_SEED", *c.variable);
        else
            given.emplace("OQA_RANDOM_SEED", nullptr);
        const StartupSeed seed = StartupSeed::choose();
        // The source is checked beside the value because a refused text and an absent variable
        // both give 777.
        EXPECT_EQ(seed.source, c.source);
        EXPECT_EQ(seed.value, c.seed);
    }
}
