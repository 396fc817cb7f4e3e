// The artifact reveal: its frame, its place, its coronas and its nine-second life.
#include "game/effects/ArtifactReveal.h"

#include <gtest/gtest.h>

#include "engine/core/ResourceManager.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "support/GraphicsScene.h"
#include "support/LogicalScreen.h"

TEST(ArtifactReveal, ShowsItsFrameGrowsInStaysAndShrinksAwayInNineSeconds) {
    LogicalScreen screen(800, 480);
    screen.graphics->videoModeWidth = 1024;
    screen.graphics->videoModeHeight = 601;
    ResourceManager resources;
    screen.engine.pResourceManager = &resources;
    Skin frames[4];
    for (int i = 0; i < 4; i++) resources.addResource(L"artifacts:" + std::to_wstring(i), &frames[i]);
    const std::unique_ptr<Texture> coronaPicture = solidTexture(0xFFFFFFFFu, false);
    resources.addResource(L"godcorona1:0", coronaPicture->skins[0]);
    resources.addResource(L"godcorona2:0", coronaPicture->skins[0]);

    ArtifactReveal reveal(2);
    EXPECT_EQ(reveal.pSkin, &frames[2]);
    // A quarter of the logical screen's height below the centre, whatever the video mode.
    EXPECT_EQ(reveal.position.y, -120.0f);
    EXPECT_EQ(reveal.position.x, 0.0f);
    // The back corona is larger and blue, the front one yellow; both turn 0.1 rad/s.
    EXPECT_EQ(reveal.coronaBack.color, 0xff0080ffu);
    EXPECT_EQ(reveal.coronaFront.color, 0xff00ffffu);
    EXPECT_FLOAT_EQ(reveal.coronaBack.scale.x, 1.5f);
    EXPECT_FLOAT_EQ(reveal.coronaBack.scale.y, 1.5f);
    EXPECT_FLOAT_EQ(reveal.coronaFront.scale.x, 1.0f);
    EXPECT_FLOAT_EQ(reveal.coronaBack.rotationRate, 0.1f);
    EXPECT_FLOAT_EQ(reveal.coronaFront.rotationRate, 0.1f);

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
        // The coronas grow and shrink with the artifact.
        for (const GodCorona* corona : {&reveal.coronaBack, &reveal.coronaFront})
            for (int k = 0; k < 16; ++k) EXPECT_EQ(corona->postXform.m[k], reveal.Xform.m[k]);
    }
    EXPECT_NEAR(reveal.coronaFront.rotation.z, 0.899f, 1e-5f);
    reveal.tick(9.0, 9.0 - now);
    EXPECT_TRUE(reveal.bDestroyRequested);
    reveal.pSkin = nullptr;
    screen.engine.pResourceManager = nullptr;
}
