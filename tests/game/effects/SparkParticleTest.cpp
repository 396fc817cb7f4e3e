// A hit's spark: the draws behind its fade and spin, the flight under gravity
// in its own time, the fade window and the end a render outside the view gives.
#include "game/effects/SparkParticle.h"

#include <gtest/gtest.h>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "fx/ContextBlender.h"
#include "platform/ProgramRandom.h"
#include "support/EffectPictures.h"

namespace {

Skin* sparkParticleSkin(const EffectPictures& pictures) { return pictures.texture(L"spark")->skins[0]; }

}  // namespace

// Four draws in order: fade speed, spin sign (lowest bit of the draw), spin
// speed, tilt.
TEST(SparkParticle, DrawsFadeRateSpinAndTiltInOrder) {
    EffectPictures pictures;
    struct Case {
        uint32_t seed;
        double timeFactor;
        double fadeRate;
        float spin, tilt;
    };
    const Case cases[] = {
        {7, 1.0, 1.0004653930664062, -0.79912186f, 0.67495155f},
        {7, 2.0, 2.0009307861328125, -0.79912186f, 0.67495155f},
        {9, 1.0, 1.000518798828125, 0.45799637f, 5.288974f},
        {10, 0.5, 0.5002708435058594, 0.66244507f, 4.4544885f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        seedProgramRandom(c.seed);
        SparkParticle spark(sparkParticleSkin(pictures), true, Vector(0, 0, 0), 0, 0, 0, 1.5f, c.timeFactor, 0.0);
        EXPECT_DOUBLE_EQ(spark.fadeRate, c.fadeRate);
        EXPECT_NEAR(spark.spin, c.spin, 1e-6f);
        EXPECT_NEAR(spark.rotation.z, c.tilt, 1e-5f);
        EXPECT_EQ(spark.pSkin, sparkParticleSkin(pictures));
        EXPECT_FALSE(spark.bOwnsSkin);
        EXPECT_FALSE(spark.bSkipVisibility);
        EXPECT_FLOAT_EQ(spark.scale.x, 1.5f);
        EXPECT_FLOAT_EQ(spark.scale.y, 1.5f);
    }
}

TEST(SparkParticle, FliesUnderGravityInItsOwnTimeFromItsHeadStart) {
    EffectPictures pictures;
    struct Case {
        double timeFactor, advance, dt;
        // Where the spark starts, then where it is after one tick.
        float x0, x, y, vy;
    };
    // Thrown along +x at 100 units/s from (10, 20, 5).
    const Case cases[] = {
        {1.0, 0.0, 0.5, 10.0f, 60.0f, -44.0f, -128.0f},
        {1.0, 0.25, 0.5, 35.0f, 85.0f, -44.0f, -128.0f},
        {2.0, 0.0, 0.5, 10.0f, 110.0f, -236.0f, -256.0f},
        {0.5, 0.125, 1.0, 22.5f, 72.5f, -44.0f, -128.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeFactor + c.advance);
        seedProgramRandom(9);
        SparkParticle spark(sparkParticleSkin(pictures), false, Vector(10, 20, 0), 5.0f, 0.0f, 100.0f, 1.0f, c.timeFactor,
                            c.advance);
        EXPECT_FLOAT_EQ(spark.position.x, c.x0);
        EXPECT_FLOAT_EQ(spark.position.y, 20.0f);
        // The tick's own time turns it: spin 0.458 rad/s at t = 3.
        spark.tick(3.0, c.dt);
        EXPECT_FLOAT_EQ(spark.velocity.y, c.vy);
        EXPECT_FLOAT_EQ(spark.position.x, c.x);
        EXPECT_FLOAT_EQ(spark.position.y, c.y);
        EXPECT_FLOAT_EQ(spark.position.z, 5.0f);
        EXPECT_NEAR(spark.rotation.z, 1.3739891f, 1e-5f);
    }
}

// With fade, full size until the scaled age 1, gone at 1.5: at time factor 2
// it vanishes between 0.5 s and 0.75 s. Without fade it keeps its size.
TEST(SparkParticle, FadesBetweenHalfAndThreeQuartersOfASecondAtTimeFactorTwo) {
    EffectPictures pictures;
    struct Case {
        uint32_t seed;
        bool bFade;
        // Seconds ticked so far, the size then and whether it asked to go.
        double age;
        float scale;
        bool bGone;
    };
    // Seed 7: fadeRate 2.00093; seed 8: 2.00098 (the same window).
    const Case cases[] = {
        {7, true, 0.25, 2.0f, false},  {7, true, 0.49, 2.0f, false},  {7, true, 0.625, 0.99767f, false},
        {7, true, 0.7, 0.39739f, false}, {7, true, 0.75, 0.0f, true},  {8, true, 0.75, 0.0f, true},
        {7, false, 0.75, 2.0f, false}, {7, false, 60.0, 2.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        seedProgramRandom(c.seed);
        SparkParticle spark(sparkParticleSkin(pictures), c.bFade, Vector(0, 0, 0), 0, 0.0f, 0.0f, 2.0f, 2.0, 0.0);
        spark.tick(0, c.age);
        EXPECT_NEAR(spark.scale.x, c.scale, 1e-4f);
        EXPECT_NEAR(spark.scale.y, c.scale, 1e-4f);
        EXPECT_FLOAT_EQ(spark.scale.z, 1.0f);
        EXPECT_EQ(spark.bDestroyRequested, c.bGone);
    }
}

// Visible until its first render; a render that finds it outside the camera's
// view ends it at the next tick, and its layer deletes it.
TEST(SparkParticle, OutsideTheViewGoneAfterARender) {
    EffectPictures pictures;
    struct Case {
        float x, y;
        bool bGone;
    };
    for (const Case c : {Case{0, 0, false}, Case{2000, 0, true}, Case{0, -1500, true}, Case{390, 230, false}}) {
        SCOPED_TRACE(c.x + c.y);
        ContextBlender view;
        view.pCamera->tick(0, 0);
        auto* spark = new SparkParticle(sparkParticleSkin(pictures), false, Vector(c.x, c.y, 0), 0, 0, 0.0f, 1.0f, 0.0, 0.0);
        view.appendChild(spark);
        view.tickContents(0, 1.0 / 60);
        view.tickContents(0, 1.0 / 60);
        ASSERT_EQ(view.getChildCount(), 1u) << "visible until rendered";
        view.render();
        view.tickContents(0, 1.0 / 60);
        view.tickContents(0, 1.0 / 60);
        EXPECT_EQ(view.getChildCount(), c.bGone ? 0u : 1u);
    }
}
