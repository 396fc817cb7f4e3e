// The artifact reveal: its frame, its place and its nine-second life.
#include "game/effects/ArtifactReveal.h"

#include <gtest/gtest.h>

#include "engine/core/ResourceManager.h"
#include "engine/gfx/Skin.h"
#include "support/LogicalScreen.h"

TEST(ArtifactReveal, ShowsItsFrameGrowsInStaysAndShrinksAwayInNineSeconds) {
    LogicalScreen screen(800, 480);
    screen.graphics->videoModeWidth = 1024;
    screen.graphics->videoModeHeight = 601;
    ResourceManager resources;
    screen.engine.pResourceManager = &resources;
    Skin frames[4];
    for (int i = 0; i < 4; i++) resources.addResource(L"artifacts:" + std::to_wstring(i), &frames[i]);

    ArtifactReveal reveal(2);
    EXPECT_EQ(reveal.pSkin, &frames[2]);
    // A quarter of the mode's height, truncated, below the centre.
    EXPECT_EQ(reveal.position.y, -150.0f);
    EXPECT_EQ(reveal.position.x, 0.0f);

    // Scale at the end of a tick reaching each time.
    struct Case {
        double t;
        float scale;
    };
    const Case cases[] = {
        {1.99, 0.0f}, {2.25, 0.75f}, {2.5, 1.0f}, {8.0, 1.0f}, {8.75, 0.25f}, {8.99, 0.0004f},
    };
    double now = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        reveal.tick(c.t, c.t - now);
        now = c.t;
        EXPECT_NEAR(reveal.scale.x, c.scale, 1e-4f);
        EXPECT_FALSE(reveal.bDestroyRequested);
    }
    reveal.tick(9.0, 9.0 - now);
    EXPECT_TRUE(reveal.bDestroyRequested);
    reveal.pSkin = nullptr;
    screen.engine.pResourceManager = nullptr;
}
