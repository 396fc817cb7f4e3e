// The wormhole wave (index 68) as a local game's client draws it headless
// from the generated data set: the green safe ring in the middle during the
// intro, then the ring of barriers, chicks and chickens once every enemy
// has glided onto its knot. Read back, saved as PNGs for review and checked
// where everything stands.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Razizor.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/vocabulary/ControllerState.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"
#include "support/WaveTree.h"


TEST(WaveWormholeFrame, TheSafeRingInTheIntroThenTheRingOfBarriersChicksAndChickensAfterTheGlide) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gs = f.gs();
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    f.startWave(68);
    // The intro's ring, faded in.
    int i = 0;
    for (; i < 400 && !WaveFrameRig::showsSafeZoneRing(gc); ++i) f.step(1);
    ASSERT_TRUE(WaveFrameRig::showsSafeZoneRing(gc));
    f.step(40);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-wormhole-intro.png")));
    auto greenPixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return g > 120 && g > r + 60 && g > bl + 60; });
    };
    // Green on the ring of 60 round the middle, left, right, above and
    // below the words; none well outside it.
    EXPECT_GT(greenPixels({-66, -6, -54, 6}), 15);
    EXPECT_GT(greenPixels({54, -6, 66, 6}), 15);
    EXPECT_GT(greenPixels({-6, 54, 6, 66}), 15);
    EXPECT_GT(greenPixels({-6, -66, 6, -54}), 15);
    EXPECT_EQ(greenPixels({-140, -20, -100, 20}), 0);
    EXPECT_EQ(greenPixels({100, -20, 140, 20}), 0);

    for (; i < 400 && gs->state != GC_PLAY; ++i) f.step(1);
    ASSERT_EQ(gs->state, GC_PLAY);
    // 5 s of play: every enemy on its knot since 4 s.
    f.step(250);
    std::vector<Enemy*> shown = WaveTree::liveBelow<Chick, Razizor, Barrier5A3>(gc->getLayer(LAYER_ENEMIES));
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-wormhole.png")));
    int barriers = 0, chicks = 0, chickens = 0;
    for (Enemy* e : shown) {
        if (dynamic_cast<Barrier5A3*>(e)) ++barriers;
        if (dynamic_cast<Chick*>(e)) ++chicks;
        if (dynamic_cast<Razizor*>(e)) ++chickens;
    }
    EXPECT_EQ(barriers, 16);
    EXPECT_EQ(chicks, 31);
    EXPECT_EQ(chickens, 32);
    // The ring's centre near the middle; each enemy 150 to 300 (and the
    // wobble of 25) from it, the middle left to the ships, and drawn where
    // it stands.
    auto litPixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r + g + bl > 200; });
    };
    Vector centre;
    for (Enemy* e : shown) centre += e->position;
    centre = centre * (1.0f / static_cast<float>(shown.size()));
    EXPECT_LE(std::fabs(centre.x), 90.0f);
    EXPECT_LE(std::fabs(centre.y), 58.0f);
    int drawn = 0;
    for (Enemy* e : shown) {
        const Vector at = e->position;
        const float d = std::hypot(at.x - centre.x, at.y - centre.y);
        EXPECT_GT(d, 115.0f);
        EXPECT_LT(d, 335.0f);
        if (std::fabs(at.x) > 380 || std::fabs(at.y) > 220) continue;
        const int x = int(at.x), y = int(at.y);
        EXPECT_GT(litPixels({x - 5, y - 5, x + 5, y + 5}), 10) << "enemy at " << x << ", " << y;
        ++drawn;
    }
    EXPECT_GE(drawn, 40);
}
