// The flag wave (index 20) as a local game's client draws it headless from
// the generated data set: the 12 x 5 flag full, chicks and chickens on its
// knots, shells along the top row and barriers along the bottom, waving.
// Read back, saved as a PNG for review and checked where everything stands.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/BarrierBase.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EggshellCoin.h"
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

TEST(WaveFlagFrame, TheFlagFullOfChicksChickensShellsAndBarriersWavesAboveTheMiddle) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(20));
    // 8 s of play: the last row on its knots since 7.1 s.
    f.step(400);
    std::vector<Enemy*> shown =
        WaveTree::liveBelow<Chick, Razizor, BarrierBase, EggshellCoin>(gc->getLayer(LAYER_ENEMIES));
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-flag.png")));
    int barriers = 0, chicks = 0, chickens = 0, shells = 0;
    for (Enemy* e : shown) {
        if (dynamic_cast<BarrierBase*>(e)) ++barriers;
        if (dynamic_cast<Chick*>(e)) ++chicks;
        if (dynamic_cast<Razizor*>(e) && !e->bIntangible) ++chickens;
        if (dynamic_cast<EggshellCoin*>(e)) ++shells;
    }
    EXPECT_EQ(barriers, 6);
    EXPECT_EQ(chicks, 30);
    EXPECT_EQ(chickens, 18);
    EXPECT_EQ(shells, 6);
    // The flag spans 600 x 200 round (0, 84) with a swing of 50; every
    // member on screen is drawn where it stands.
    auto litPixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r + g + bl > 200; });
    };
    int drawn = 0;
    for (Enemy* e : shown) {
        const Vector at = e->position;
        EXPECT_GT(at.y, -66.0f);
        EXPECT_LT(at.y, 234.0f);
        EXPECT_LT(std::fabs(at.x), 350.0f);
        if (e->bIntangible) continue;
        if (std::fabs(at.x) > 380 || std::fabs(at.y) > 220) continue;
        const int x = int(at.x), y = int(at.y);
        EXPECT_GT(litPixels({x - 5, y - 5, x + 5, y + 5}), 10) << "enemy at " << x << ", " << y;
        ++drawn;
    }
    EXPECT_GE(drawn, 55);
}
