// The armoured cells (index 113) as a local game's client draws them
// headless from the generated data set at zoom 1.25: eighteen cells of two
// armoured chickens and two barrier segments, resting after their first
// quarter turn. Read back, saved as a PNG for review and checked where the
// enemies stand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5B2.h"
#include "game/enemies/RazizorMetal.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"
#include "support/WaveTree.h"

TEST(WaveClassic2x2DFrame, EighteenTurnedCellsOfArmouredChickensAndBarriersAtZoomOneAndAQuarter) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(113));
    // 4.75 s of play: 2 s of entry, the first corner, then the first quarter
    // turn done and resting.
    f.step(static_cast<int>(std::lround(4.75 / GameRig::FRAME)));
    EXPECT_EQ(gc->getView().getZoom(), 1.25f);
    std::vector<Enemy*> chickens, barriers;
    for (Enemy* e : WaveTree::childrenOf<Enemy>(gc->getLayer(LAYER_ENEMIES))) {
        if (dynamic_cast<RazizorMetal*>(e)) chickens.push_back(e);
        if (dynamic_cast<Barrier5B2*>(e)) barriers.push_back(e);
    }
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-classic2x2d-113.png")));
    ASSERT_EQ(chickens.size(), 36u);
    ASSERT_EQ(barriers.size(), 36u);
    // Barriers turned a quarter: their heading pi/2; the birds still pi/2.
    for (Enemy* e : barriers) EXPECT_NEAR(e->navigator->heading, 1.5707964f, 0.01);
    for (Enemy* e : chickens) EXPECT_NEAR(e->navigator->heading, 1.5707964f, 0.01);
    // Each enemy drawn where it stands, the world shrunk by the zoom; all
    // within the upper field's cell rows (y 225 to -15, 30 units about).
    auto lit = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r + g + bl > 240; });
    };
    int drawn = 0;
    for (const std::vector<Enemy*>* kind : {&chickens, &barriers})
        for (Enemy* e : *kind) {
            const Vector at = e->position;
            EXPECT_GT(at.y, -60.0f);
            EXPECT_LT(at.y, 270.0f);
            EXPECT_LT(std::fabs(at.x), 345.0f);
            const int x = int(at.x / 1.25f), y = int(at.y / 1.25f);
            EXPECT_GT(lit({x - 6, y - 6, x + 6, y + 6}), 12) << "enemy at " << at.x << ", " << at.y;
            ++drawn;
        }
    EXPECT_EQ(drawn, 72);
    // Turned a quarter, each barrier lies across: lit 13 to 19 pixels to
    // either side of its centre, dark as far above and below it.
    for (Enemy* e : barriers) {
        const int x = int(e->position.x / 1.25f), y = int(e->position.y / 1.25f);
        const int across = lit({x + 13, y - 3, x + 19, y + 3}) + lit({x - 19, y - 3, x - 13, y + 3});
        const int upright = lit({x - 3, y + 13, x + 3, y + 19}) + lit({x - 3, y - 19, x + 3, y - 13});
        EXPECT_GE(across, 40) << "barrier at " << e->position.x << ", " << e->position.y;
        EXPECT_LE(upright, 8) << "barrier at " << e->position.x << ", " << e->position.y;
    }
}
