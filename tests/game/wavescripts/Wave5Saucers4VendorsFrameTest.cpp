// The saucers-and-vendors wave (index 43) as a local game's client draws it
// headless from the generated data set, 3.2 s in: saucer 0 (on the left)
// beams straight down while saucers 1 to 4 show their warning strips, with
// the four queues of chicks between them. Read back, saved as a PNG for review and checked down the
// saucers' columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/controller/GameController.h"
#include "game/enemies/UfoSaucerAlien.h"
#include "game/projectiles/BulletTaperBlue.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/vocabulary/ControllerState.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"
#include "support/WaveTree.h"

TEST(Wave5Saucers4VendorsFrame, OneSaucerBeamsDownWhileTheOthersShowTheirWarningStrips) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gs = f.gs();
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    f.startWave(43);
    for (int i = 0; i < 400 && gs->state < GC_WAVECREATE; ++i) f.step(1);
    ASSERT_GE(gs->state, GC_WAVECREATE);
    // 3.2 s: saucer 0's beam since 3 s, saucer n's strip since 2 + 0.25 n s.
    f.step(160);
    EXPECT_EQ(WaveTree::childrenOf<UfoSaucerAlien>(gc->getLayer(LAYER_ENEMIES)).size(), 5u);
    EXPECT_EQ(WaveTree::childrenOf<BulletTaperBlue>(gc->getLayer(LAYER_ENEMY_BULLETS)).size(), 1u);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-5saucers4vendors.png")));
    // The strip's teal checks and the beam's light blue core.
    auto strip = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r < 30 && bl >= 40 && g + bl >= 70; });
    };
    auto beam = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int, int bl) { return bl > 150 && r > 100; });
    };
    // 12 x 250 pixels down each saucer's column, below the saucers: saucer 0
    // (x -360) beams, saucers 1, 3 and 4 show their strips (saucer 2's
    // column holds the ship).
    const FrameBox beamColumn{-366, -150, -354, 100};
    EXPECT_GT(beam(beamColumn), 2000);
    EXPECT_LT(strip(beamColumn), 50);
    for (int x : {-180, 180, 360}) {
        const FrameBox column{x - 6, -150, x + 6, 100};
        EXPECT_GT(strip(column), 2000) << x;
        EXPECT_LT(beam(column), 50) << x;
    }
    // Between a strip and a queue, below the groups: neither.
    const FrameBox between{-141, -150, -129, -30};
    EXPECT_LT(strip(between), 50);
    EXPECT_LT(beam(between), 150);
}
