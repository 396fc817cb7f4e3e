// The figure-of-eight wave (index 25) as a local game's client draws it
// headless from the generated data set: the first snake of chicks and
// chickens on its loop round the centre, 10 s into play. Read back, saved
// as a PNG for review and checked where the birds stand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Razizor.h"
#include "game/vocabulary/ControllerState.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"
#include "support/WaveTree.h"

TEST(WaveInfinity8Frame, TheFirstSnakeWindsAlongTheEightRoundTheCentre) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(25));
    // 10 s of play: the stage group settled at the centre since 8 s, the
    // snake's head on the left lobe.
    f.step(500);
    std::vector<Enemy*> shown = WaveTree::liveBelow<Chick, Razizor>(gc->getLayer(LAYER_ENEMIES));
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-infinity8.png")));
    int chicks = 0, chickens = 0;
    for (Enemy* e : shown) {
        if (dynamic_cast<Chick*>(e)) ++chicks;
        if (dynamic_cast<Razizor*>(e)) ++chickens;
    }
    EXPECT_EQ(chicks, 24);
    EXPECT_EQ(chickens, 24);
    // Every bird within the eight's 700 x 400 plus half the snake's width
    // round the centre, and drawn where it stands.
    auto litPixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r + g + bl > 200; });
    };
    int drawn = 0, left = 0, right = 0;
    for (Enemy* e : shown) {
        const Vector at = e->position;
        EXPECT_LT(std::fabs(at.x), 425.0f);
        EXPECT_LT(std::fabs(at.y), 275.0f);
        // Off the screen, or under the score panel along the top.
        if (std::fabs(at.x) > 380 || std::fabs(at.y) > 220 || (at.x < -160 && at.y > 200)) continue;
        const int x = int(at.x), y = int(at.y);
        EXPECT_GT(litPixels({x - 5, y - 5, x + 5, y + 5}), 10) << "bird at " << x << ", " << y;
        ++drawn;
        (at.x < 0 ? left : right)++;
    }
    EXPECT_GE(drawn, 35);
    // The snake reaches across the centre into the left lobe; the right
    // lobe is empty, only stars there.
    EXPECT_GT(left, 20);
    EXPECT_GT(right, 0);
    const int leftLobe = litPixels({-380, -150, -150, 150});
    const int rightLobe = litPixels({150, -150, 380, 150});
    EXPECT_GT(leftLobe, 10 * rightLobe) << leftLobe << " against " << rightLobe;
}
