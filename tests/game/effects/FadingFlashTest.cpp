#include "game/effects/FadingFlash.h"

#include <gtest/gtest.h>

#include "engine/core/object/OqaBase.h"
#include "platform/ProgramRandom.h"
#include "support/LoggedEngine.h"

// Rate 4: a quarter of a second to age 1; it goes once its age passes 1.
// Every tick the size flickers by a fresh draw u: (0.75 + 0.5 u) times the shrunk size.
TEST(FadingFlash, ShrinksAndLeavesItsLayerOnceOlderThanOne) {
    LoggedEngine logged;
    OqaBase layer;
    FadingFlash* flash = new FadingFlash(nullptr, 0xff00ff80u, 10.0f, 20.0f, 0.0f, 4.0f, 4.0);
    layer.appendChild(flash);
    EXPECT_EQ(flash->position.x, 10.0f);
    EXPECT_EQ(flash->color, 0xff00ff80u);
    const float ages[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (float age : ages) {
        seedProgramRandom(77);
        const float u = programRandomFraction();
        seedProgramRandom(77);
        layer.tick(0.0, 0.0625);
        ASSERT_EQ(layer.getChildCount(), 1u);
        EXPECT_FLOAT_EQ(flash->age, age);
        EXPECT_FLOAT_EQ(flash->scale.x, (0.75f + 0.5f * u) * 4.0f * (1.0f - age));
    }
    layer.tick(0.0, 0.0625);
    layer.tick(0.0, 0.0625);
    EXPECT_EQ(layer.getChildCount(), 0u);
}

// Rate 2 is gone after half a second; at a quarter second it is half its
// start scale times the flicker, which stays within 0.75 and 1.25.
TEST(FadingFlash, RateTwoFlickersAtHalfSizeAndIsGoneAfterHalfASecond) {
    LoggedEngine logged;
    struct Case {
        uint32_t seed;
    };
    for (const Case c : {Case{1}, Case{12345}, Case{0xdeadbeefu}}) {
        OqaBase layer;
        FadingFlash* flash = new FadingFlash(nullptr, 0xffffffffu, 0.0f, 0.0f, 0.0f, 2.0f, 2.0);
        layer.appendChild(flash);
        seedProgramRandom(c.seed);
        for (int i = 0; i < 4; ++i) layer.tick(0.0, 0.0625);
        EXPECT_FLOAT_EQ(flash->age, 0.5f);
        EXPECT_GE(flash->scale.x, 0.75f * 1.0f);
        EXPECT_LT(flash->scale.x, 1.25f * 1.0f);
        EXPECT_EQ(flash->scale.x, flash->scale.y);
        for (int i = 0; i < 4; ++i) layer.tick(0.0, 0.0625);
        EXPECT_EQ(layer.getChildCount(), 1u) << "age exactly 1 stays";
        layer.tick(0.0, 0.0625);
        layer.tick(0.0, 0.0625);
        EXPECT_EQ(layer.getChildCount(), 0u);
    }
}
