// The fading renderable's alpha over its timeline beside a text label's, and
// the spark streak's head and tail.
#include "fx/FadeRenderable.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Oqa.h"
#include "engine/gfx/Quad.h"
#include "fx/SparkStreak.h"
#include "fx/TextLabel.h"
#include "support/LoggedEngine.h"

TEST(FadeRenderable, DelayFadeInHoldFadeOutAndDelete) {
    LoggedEngine logged;
    OqaBase parent;
    FadeRenderable* fade = new FadeRenderable();
    parent.appendChild(fade);
    fade->color = 0x80336699u;
    fade->startDelay = 1.0;
    fade->fadeInTime = 0.5;
    fade->lifetime = 3.0;
    fade->fadeOutTime = 0.5;

    struct Step {
        double clock;
        bool bDrawn;
        int alpha;  // -1: not looked at (still waiting)
    };
    // Ticks of 0.25 s; the tick that ends the delay already counts its time as age.
    const Step steps[] = {
        {0.25, false, -1}, {0.5, false, -1}, {0.75, false, -1}, {1.0, true, 127}, {1.25, true, 255},
        {2.0, true, 255},  {3.25, true, 255}, {3.5, true, 127}, {3.75, true, 0},
    };
    double clock = 0.0;
    for (const Step& s : steps) {
        while (clock < s.clock - 1e-9) {
            parent.tick(clock, 0.25);
            clock += 0.25;
        }
        SCOPED_TRACE(testing::Message() << "at " << s.clock << " s");
        ASSERT_EQ(parent.getChildCount(), 1u);
        const int before = logged.engine.renderablesConsidered;
        fade->render();
        EXPECT_EQ(logged.engine.renderablesConsidered - before, s.bDrawn ? 1 : 0);
        if (s.alpha >= 0) {
            EXPECT_EQ(int(fade->color >> 24), s.alpha);
        }
        // Red, green and blue stay.
        EXPECT_EQ(fade->color & 0x00FFFFFFu, 0x00336699u);
    }
    // age has reached the lifetime: the next tick asks for deletion and the
    // parent deletes it.
    parent.tick(clock, 0.25);
    EXPECT_EQ(parent.getChildCount(), 0u);
}

TEST(FadeRenderable, WithoutFadesFullAtOnceAndKeptByDefault) {
    LoggedEngine logged;
    FadeRenderable fade;
    fade.color = 0x00FFFFFFu;
    EXPECT_EQ(fade.lifetime, 999999.0);
    EXPECT_TRUE(fade.bDeleteWhenDone);
    fade.tick(0, 0.01);
    EXPECT_EQ(fade.color, 0xFFFFFFFFu);
    for (int i = 0; i < 100; ++i) fade.tick(0, 100.0);
    EXPECT_FALSE(fade.bDestroyRequested);
}

TEST(FadeRenderable, OvershootingTheLifetimeGivesAlphaZeroAndKeepsWhenAsked) {
    LoggedEngine logged;
    FadeRenderable fade;
    fade.lifetime = 1.0;
    fade.fadeOutTime = 0.5;
    fade.bDeleteWhenDone = false;
    fade.tick(0, 0.7);
    EXPECT_EQ(int(fade.color >> 24), 153);  // 0.3 / 0.5 of 255
    fade.tick(0, 0.7);
    EXPECT_EQ(int(fade.color >> 24), 0);
    fade.tick(0, 0.7);
    EXPECT_FALSE(fade.bDestroyRequested);
    EXPECT_EQ(int(fade.color >> 24), 0);
}

TEST(SparkStreak, HeadRunsOutTailOvertakesAndTheStreakGoes) {
    LoggedEngine logged;
    Quad skin;
    skin.setSize(16, 4);
    std::unique_ptr<SparkStreak> spark(new SparkStreak(&skin, 0xFF00FFFFu, 10, 20, 5, 100, 0.0f, 1.0));
    EXPECT_TRUE(spark->bSkipVisibility);
    EXPECT_EQ(spark->pSkin, &skin);
    EXPECT_EQ(spark->color, 0xFF00FFFFu);
    EXPECT_EQ(spark->scale.x, 0.0f);

    struct Step {
        double delta;
        float x;              // head position
        float scaleX, scaleY;  // (head - tail) / 16, at least 0.25 high
        bool bGone;
    };
    const Step steps[] = {
        {0.0, 10, 0, 0.25f, false},                      // s = 0: nothing yet
        {0.25, 53.75f, 2.734375f, 1.3671875f, false},    // head 43.75, tail 0
        {0.25, 85, 1.26953125f, 0.634765625f, false},    // head 75, tail 54.6875
        {0.25, 103.75f, 0, 0.25f, false},                 // they meet at 93.75
        {0.25, 110, -1.07421875f, 0.25f, true},          // tail 117.1875 passed the head
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "after " << spark->timeInState + s.delta << " s");
        spark->tick(0, s.delta);
        EXPECT_NEAR(spark->position.x, s.x, 1e-3);
        EXPECT_NEAR(spark->position.y, 20, 1e-3);
        EXPECT_NEAR(spark->position.z, 5, 1e-6);
        EXPECT_NEAR(spark->scale.x, s.scaleX, 1e-5);
        EXPECT_NEAR(spark->scale.y, s.scaleY, 1e-5);
        EXPECT_EQ(spark->scale.z, 1.0f);
        EXPECT_EQ(spark->bDestroyRequested, s.bGone);
    }
    // Its parent deletes it.
    OqaBase parent;
    parent.appendChild(spark.release());
    parent.tick(0, 0.1);
    EXPECT_EQ(parent.getChildCount(), 0u);
}

TEST(SparkStreak, FliesAlongItsAngle) {
    LoggedEngine logged;
    Quad skin;
    skin.setSize(8, 8);
    SparkStreak spark(&skin, 0xFFFFFFFFu, 0, 0, 0, 40, 1.5707964f, 4.0);
    EXPECT_NEAR(spark.rotation.z, 1.5707964f, 1e-7);
    spark.tick(0, 0.0625);  // s = 0.25
    EXPECT_NEAR(spark.position.x, 0, 1e-4);
    EXPECT_NEAR(spark.position.y, 17.5f, 1e-4);  // 0.4375 of the length
    EXPECT_NEAR(spark.scale.x, 17.5f / 8, 1e-5);
}

TEST(FadeRenderable, FadesInStepWithATextLabelOfTheSameTimeline) {
    LoggedEngine logged;
    OqaBase layer;
    FadeRenderable* fade = new FadeRenderable();
    fade->lifetime = 2.0;
    fade->fadeInTime = 0.5;
    fade->fadeOutTime = 0.5;
    TextLabel* label = new TextLabel(L"READY", nullptr, 0x00FFFFFFu, 0, 0, 0);
    label->showTime = 2.0;
    label->fadeInTime = 0.5;
    label->fadeOutTime = 0.5;
    layer.appendChild(fade);
    layer.appendChild(label);

    // Ticks of 0.25 s; alpha after each (values truncated).
    const int alphas[] = {127, 255, 255, 255, 255, 255, 127, 0};
    for (int i = 0; i < 8; ++i) {
        layer.tick(0, 0.25);
        SCOPED_TRACE(testing::Message() << "age " << 0.25 * (i + 1));
        EXPECT_EQ(int(fade->color >> 24), alphas[i]);
        EXPECT_EQ(int(label->color >> 24), alphas[i]);
    }
    // Both are over and leave on the next tick.
    layer.tick(0, 0.25);
    EXPECT_EQ(layer.getChildCount(), 0u);
}
