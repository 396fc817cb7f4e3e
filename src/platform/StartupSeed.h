#pragma once
// The seed the program-wide generator starts from: the system's (a fresh one
// each run), or one a test gives through RANDOM_SEED_VARIABLE so that a
// failing run can be made again. The log names it either way.
#include <cstdint>

struct StartupSeed {
    // The environment variable a test gives its seed in.
    static constexpr const char* RANDOM_SEED_VARIABLE = "OQA_RANDOM_SEED";

    enum Source {
        // The variable is not set.
        SYSTEM,
        // The variable's plain number.
        GIVEN,
        // The variable holds something else: ignored, the system's seed used.
        REFUSED,
    };

    uint32_t value = 0;
    Source source = SYSTEM;

    // From the environment, else makeStartupSeed().
    static StartupSeed choose();
    // A plain decimal number from 0 to 4294967295: digits only, nothing
    // before or after them.
    static bool parse(const char* text, uint32_t* seed);
};
