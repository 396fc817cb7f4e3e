/*
 * Chooses a start seed and records where it came from: a strictly decimal environment variable
 * wins, otherwise makeStartupSeed supplies it. The generator itself is not seeded here.
 */
#include "platform/StartupSeed.h"

#include <cstdlib>

#include "platform/ProgramRandom.h"

StartupSeed StartupSeed::choose() {
    StartupSeed seed;
    const char* given = getenv(RANDOM_SEED_VARIABLE);
    if (given && parse(given, &seed.value)) {
        seed.source = GIVEN;
        return seed;
    }
    seed.source = given ? REFUSED : SYSTEM;
    seed.value = makeStartupSeed();
    return seed;
}

bool StartupSeed::parse(const char* text, uint32_t* seed) {
    if (!text || !*text) return false;
    uint64_t value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        // value is at most 4294967295 before this step, so the 64-bit product cannot overflow.
        value = value * 10 + static_cast<uint64_t>(*c - '0');
        // Past 32 bits, however many digits follow.
        if (value > UINT32_MAX) return false;
    }
    *seed = static_cast<uint32_t>(value);
    return true;
}
