// The effects' random helpers over the program-wide generator: the values a
// seed gives, the sign from bit 16, and the fan of coneSpread.
#include "game/effects/EffectRandom.h"

#include <gtest/gtest.h>

#include "platform/ProgramRandom.h"

namespace {

// Restores the generator the other tests see.
struct SavedGenerator {
    uint32_t state = programRandomState;
    ~SavedGenerator() { programRandomState = state; }
};

}  // namespace

TEST(EffectRandom, UnitRangeAndSignFollowTheGenerator) {
    SavedGenerator saved;
    seedProgramRandom(1);
    EXPECT_FLOAT_EQ(randomUnit(), 41.0f / 65536.0f);
    EXPECT_FLOAT_EQ(randomRange(10.0f, 20.0f), 10.0f + 10.0f * 51235.0f / 65536.0f);
    // The ends keep their order: from 5 towards 1.
    EXPECT_FLOAT_EQ(randomRange(5.0f, 1.0f), 5.0f - 4.0f * 6334.0f / 65536.0f);

    // States 2745024 (bit 16 set), 3357800067 (set), 415139642 (clear).
    seedProgramRandom(1);
    EXPECT_EQ(randomSign(), 1.0f);
    EXPECT_EQ(randomSign(), 1.0f);
    EXPECT_EQ(randomSign(), -1.0f);
}

TEST(EffectRandom, ConeSpreadSlowsTheEdgesOfAPartialFanOnly) {
    SavedGenerator saved;
    struct Case {
        const char* name;
        uint32_t seed;  // the first draw: 0, 32768 or 65535 of 65536
        float spread;
        float angle, speed;
    };
    const float pi = 3.14159265f;
    const Case cases[] = {
        {"full circle, low edge", 2708534849u, 2.0f * pi, 1.0f - pi, 100.0f},
        {"full circle, high edge", 1880880705u, 2.0f * pi, 1.0f + pi * (65535.0f / 32768.0f - 1.0f), 100.0f},
        {"half circle, low edge", 2708534849u, pi, 1.0f - pi / 2.0f, 0.0f},
        {"half circle, centre", 561051201u, pi, 1.0f, 100.0f},
        {"half circle, high edge", 1880880705u, pi, 1.0f + pi / 2.0f * (65535.0f / 32768.0f - 1.0f), 0.0048f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seedProgramRandom(c.seed);
        const ConeDraw draw = coneSpread(1.0f, c.spread, 100.0f);
        EXPECT_NEAR(draw.angle, c.angle, 1e-5f);
        EXPECT_NEAR(draw.speed, c.speed, 1e-3f);
    }
}
