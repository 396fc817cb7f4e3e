// The galaxy backdrop and its glints: the picture, the first tick that only
// schedules, where and how often glints come, and one glint's life.
#include "game/effects/GalaxyBackdrop.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/effects/GalaxyGlint.h"
#include "platform/ProgramRandom.h"
#include "support/ShipRig.h"

TEST(GalaxyBackdrop, PictureFirstThenGlintsEveryTenthToHalfSecondOverThreeScreens) {
    ShipRig rig;
    rig.addFrames(L"galaxy", 1);
    rig.addFrames(L"glint", 1);
    seedProgramRandom(1701);
    GalaxyBackdrop backdrop;
    auto* picture = dynamic_cast<Renderable*>(static_cast<OqaBase*>(backdrop.firstChild));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pSkin, rig.frames(L"galaxy")->skins[0]);
    EXPECT_EQ(backdrop.nextGlintTime, 0.0);

    // The first tick only schedules.
    backdrop.tick(5.0, 1.0 / 60);
    EXPECT_EQ(backdrop.firstChild, backdrop.lastChild);
    EXPECT_GE(backdrop.nextGlintTime, 5.1);
    EXPECT_LE(backdrop.nextGlintTime, 5.5);

    // 60 s at 1/60 s: a glint every 0.1 to 0.5 s (and one frame), each
    // within 1.5 logical screens of the centre.
    int glints = 0;
    float farX = 0.0f, farY = 0.0f;
    for (int i = 1; i <= 3600; ++i) {
        const BasicLink* before = backdrop.lastChild;
        backdrop.tick(5.0 + i / 60.0, 1.0 / 60);
        auto* glint = dynamic_cast<GalaxyGlint*>(static_cast<OqaBase*>(backdrop.lastChild));
        if (!glint || backdrop.lastChild == before) continue;
        ++glints;
        farX = std::max(farX, std::fabs(glint->position.x));
        farY = std::max(farY, std::fabs(glint->position.y));
        EXPECT_LE(std::fabs(glint->position.x), 1200.0f);
        EXPECT_LE(std::fabs(glint->position.y), 720.0f);
    }
    EXPECT_GE(glints, 110);
    EXPECT_LE(glints, 600);
    // The area is used to near its edges.
    EXPECT_GT(farX, 1000.0f);
    EXPECT_GT(farY, 600.0f);
    // The picture stays first.
    EXPECT_EQ(static_cast<OqaBase*>(backdrop.firstChild), picture);
}

TEST(GalaxyGlint, SwellsAlongASineArchWhileItTurnsAndEndsAtAgeOne) {
    ShipRig rig;
    rig.addFrames(L"glint", 1);
    seedProgramRandom(77);
    for (int n = 0; n < 20; ++n) {
        GalaxyGlint glint(3.0f, 4.0f, 0.0f);
        EXPECT_EQ(glint.pSkin, rig.frames(L"glint")->skins[0]);
        EXPECT_TRUE(glint.bSkipVisibility);
        EXPECT_FLOAT_EQ(glint.scale.x, 0.0f);
        EXPECT_GE(glint.color >> 24, 128u);
        EXPECT_EQ(glint.color & 0xffffffu, 0xffffffu);
        EXPECT_GE(glint.rate, 0.5f);
        EXPECT_LE(glint.rate, 1.0f);

        // Half way: full size, turned 2.5 rad.
        glint.tick(0.0, 0.5 / glint.rate);
        EXPECT_NEAR(glint.scale.x, 1.0f, 1e-5f);
        EXPECT_NEAR(glint.rotation.z, 2.5f, 1e-5f);
        EXPECT_FALSE(glint.bDestroyRequested);
        glint.tick(0.0, 0.499 / glint.rate);
        EXPECT_FALSE(glint.bDestroyRequested);
        glint.tick(0.0, 0.002 / glint.rate);
        EXPECT_TRUE(glint.bDestroyRequested);
    }
}
