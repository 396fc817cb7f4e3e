// The surfing wave as a local game's client draws it headless from the
// generated data set: the two danger rings of its intro, then riders on the
// crests 3 s into play. Read back, saved as PNGs for review and checked
// where the rings and the birds stand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/vocabulary/ControllerState.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"
#include "support/WaveTree.h"

namespace {

// Wave 5 started on the server, the field as wave 4 left it (zoom 1.0).
void startSurfing(WaveFrameRig& f) {
    f.startWave(5, [&] { GameControllerSetZoomRPC::send(f.gs(), 1.0f, 1.0f); });
}

}  // namespace

TEST(WaveSurfingFrame, TheIntroShowsTwoDangerRingsLeftAndRight) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    startSurfing(f);
    // Faded in after half a second.
    f.step(40);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-surfing-intro-rings.png")));
    auto ringPixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r > 150 && g < 120 && bl < 80; });
    };
    // The stripes on either ring's circle of radius 100: above, below and
    // on the side towards the centre (the outer side is off screen); none
    // inside the rings or at the centre of the field.
    for (int cx : {-320, 320}) {
        SCOPED_TRACE(cx);
        const int inward = cx < 0 ? 1 : -1;
        EXPECT_GT(ringPixels({cx - 20, 88, cx + 20, 112}), 60);
        EXPECT_GT(ringPixels({cx - 20, -112, cx + 20, -88}), 60);
        const int side = cx + inward * 100;
        EXPECT_GT(ringPixels({side - 12, -20, side + 12, 20}), 60);
        EXPECT_LT(ringPixels({cx - 40, 40, cx + 40, 70}), 10);
        EXPECT_LT(ringPixels({cx - 40, -70, cx + 40, -40}), 10);
    }
    EXPECT_LT(ringPixels({-150, -150, 150, -60}), 10);
    // Gone by the build, 3 s after the intro.
    f.step(160);
    f.draw();
    for (int cx : {-320, 320}) EXPECT_LT(ringPixels({cx - 20, 88, cx + 20, 112}), 10);
}

TEST(WaveSurfingFrame, ThreeSecondsInTheFirstRowRidesOverTheCrests) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    startSurfing(f);
    ASSERT_TRUE(f.stepUntilPlay());
    // 3 s of play: row 0's three chickens half-way along their 6 s rides.
    f.step(145);
    std::vector<Enemy*> birds = WaveTree::liveBelow<Chick, Razizor>(gc->getLayer(LAYER_ENEMIES));
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-surfing-riders.png")));
    // Nine rows out: five of chickens (15), four of chicks (8).
    int chickens = 0, chicks = 0;
    for (Enemy* bird : birds) (dynamic_cast<Razizor*>(bird) ? chickens : chicks)++;
    EXPECT_EQ(chickens, 15);
    EXPECT_EQ(chicks, 8);
    // Row 0 on the crests of paths 0, 2, 4: y 0, 90, 180 on the centre line.
    const float crests[3] = {0.0f, 90.0f, 180.0f};
    for (float y : crests) {
        int near = 0;
        for (Enemy* bird : birds) {
            const Vector p = bird->navigator->position;
            if (std::fabs(p.x) < 8.0f && std::fabs(p.y - y) < 3.0f) ++near;
        }
        EXPECT_EQ(near, 1) << y;
    }
    // Each bird drawn where it flies: a chicken white, a chick yellow.
    auto whitePixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r > 220 && g > 220 && bl > 220; });
    };
    for (Enemy* bird : birds) {
        const int x = int(bird->position.x), y = int(bird->position.y);
        // Off screen, or under the player's ship at the centre.
        if (std::abs(x) > 390 || std::abs(y) > 230 || (std::abs(x) < 30 && std::abs(y) < 40)) continue;
        const FrameBox body{x - 8, y - 8, x + 8, y + 8};
        if (dynamic_cast<Razizor*>(bird)) {
            EXPECT_GT(whitePixels(body), 40) << "chicken at " << x << ", " << y;
        } else {
            EXPECT_GT(f.countPixels(body, [](int r, int g, int b) { return r > 200 && g > 150 && b < 100; }), 40)
                << "chick at " << x << ", " << y;
        }
    }
}
