// The storm's rain: its streaks scattered over the screen at their speeds,
// driven down at a slant each tick, wrapped back in at the top and the far
// side, and laid out as two fading triangles each over the cloud sky.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/effects/StormRain.h"
#include "game/paths/BackdropSkin.h"
#include "platform/ProgramRandom.h"
#include "support/LogicalScreen.h"

TEST(StormRain, StreaksFillTheScreenAtTheirSpeeds) {
    struct Case {
        int count;
    };
    for (const Case c : {Case{200}, Case{100}, Case{0}}) {
        SCOPED_TRACE(c.count);
        LogicalScreen screen(800, 480);
        seedProgramRandom(7);
        StormRain rain(800.0f, 480.0f, c.count);
        ASSERT_EQ(rain.streaks.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(rain.streakBuffer.vertexCount, 6 * c.count);
        EXPECT_TRUE(rain.bSkipVisibility);
        float slowest = 2000.0f, fastest = 0.0f;
        for (const StormRain::Streak& s : rain.streaks) {
            EXPECT_GE(s.x, -400.0f);
            EXPECT_LT(s.x, 400.0f);
            EXPECT_GE(s.y, -240.0f);
            EXPECT_LT(s.y, 240.0f);
            EXPECT_GE(s.speed, 900.0f);
            EXPECT_LT(s.speed, 1500.0f);
            // As long as its run in 0.03 s: 27 to 45 pixels.
            EXPECT_FLOAT_EQ(s.length, s.speed * 0.03f);
            slowest = std::min(slowest, s.speed);
            fastest = std::max(fastest, s.speed);
        }
        // The speeds spread over the range.
        if (c.count >= 100) {
            EXPECT_LT(slowest, 1000.0f);
            EXPECT_GT(fastest, 1400.0f);
        }
        // The sky under the rain: the whole screen, dark at the top.
        auto* sky = dynamic_cast<BackdropSkin*>(rain.pSkin);
        ASSERT_NE(sky, nullptr);
        EXPECT_TRUE(rain.bOwnsSkin);
        EXPECT_FLOAT_EQ(sky->size.width, 800.0f);
        EXPECT_FLOAT_EQ(sky->size.height, 480.0f);
        ASSERT_EQ(sky->stops.size(), 3u);
        EXPECT_EQ(sky->stops[0].colour, 0xFF2A1E1Bu);
        EXPECT_EQ(sky->stops[2].colour, 0xFF5A4C48u);
    }
}

TEST(StormRain, StreaksFallAtASlantAndWrapBackIn) {
    struct Case {
        StormRain::Streak before;
        float x, y;
    };
    // 0.01 s at 1000 px/s along -1.78 rad: (-2.0768, -9.7820).
    const Case cases[] = {
        {{0.0f, 0.0f, 1000.0f, 30.0f}, -2.0768f, -9.7820f},
        // Past the bottom edge: up by the screen and the streak's length.
        {{100.0f, -235.0f, 1000.0f, 30.0f}, 97.9232f, -244.7820f + 510.0f},
        // Out at the left: in at the right.
        {{-399.0f, 0.0f, 1000.0f, 30.0f}, 398.9232f, -9.7820f},
        // Both at once, a faster streak: 0.01 s at 1500 px/s.
        {{-399.0f, -239.0f, 1500.0f, 45.0f}, 397.8848f, -253.6729f + 525.0f},
    };
    LogicalScreen screen(800, 480);
    StormRain rain(800.0f, 480.0f, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before.x << " " << c.before.y);
        rain.streaks[0] = c.before;
        rain.tick(0.0, 0.01);
        EXPECT_NEAR(rain.streaks[0].x, c.x, 1e-3);
        EXPECT_NEAR(rain.streaks[0].y, c.y, 1e-3);
        EXPECT_FLOAT_EQ(rain.streaks[0].speed, c.before.speed);
    }
}

TEST(StormRain, EachStreakIsTwoTrianglesFromAClearTailToAPaleHead) {
    LogicalScreen screen(800, 480);
    StormRain rain(800.0f, 480.0f, 1);
    rain.streaks[0] = {10.0f, 20.0f, 1000.0f, 30.0f};
    rain.tick(0.0, 0.0);
    const Vertex* v = rain.streakBuffer.data;
    // Tail 30 back up the heading: (10, 20) - 30 * (-0.20768, -0.97820);
    // one pixel to either side across it.
    const float tx = 10.0f + 6.2304f, ty = 20.0f + 29.3459f;
    const float nx = 0.97820f, ny = -0.20768f;
    struct Corner {
        int index;
        float x, y;
        uint32_t colour;
    };
    const Corner corners[] = {
        {0, tx + nx, ty + ny, 0x00E6DCD2u},       {1, tx - nx, ty - ny, 0x00E6DCD2u},
        {2, 10.0f + nx, 20.0f + ny, 0x90E6DCD2u}, {3, tx - nx, ty - ny, 0x00E6DCD2u},
        {4, 10.0f - nx, 20.0f - ny, 0x90E6DCD2u}, {5, 10.0f + nx, 20.0f + ny, 0x90E6DCD2u},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.index);
        EXPECT_NEAR(v[c.index].x, c.x, 1e-3);
        EXPECT_NEAR(v[c.index].y, c.y, 1e-3);
        EXPECT_FLOAT_EQ(v[c.index].z, 0.0f);
        EXPECT_EQ(v[c.index].color, c.colour);
    }
}
