// The shell roads wave (index 112) as a local game's client draws it
// headless from the generated data set: the block down from above and
// swaying, four rows of shells streaming along their roads, rows 0 and 2 to
// the right and rows 1 and 3 to the left. Read back, saved as a PNG for
// review and checked where the shells stand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/EggshellCoin.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"
#include "support/WaveTree.h"

TEST(WaveHighwayFromQV4Frame, FourRowsOfShellsStreamAcrossTheUpperField) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(112));
    // 9 s of play: the block blended into its sway after 8 s.
    f.step(450);
    const std::vector<EggshellCoin*> shells = WaveTree::childrenOf<EggshellCoin>(gc->getLayer(LAYER_ENEMIES));
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-highway-qv4.png")));
    ASSERT_EQ(shells.size(), 32u);
    auto lit = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r + g + bl > 200; });
    };
    // Rows 200 / 3 apart from 220 down, on a block within 100 of the centre
    // line; each shell on screen drawn where it stands.
    int drawn = 0;
    for (size_t i = 0; i < shells.size(); ++i) {
        const Vector at = shells[i]->position;
        const float rowY = 220.0f - 200.0f / 3.0f * static_cast<float>(i / 8);
        EXPECT_NEAR(at.y, rowY, 100.0f) << "shell " << i;
        if (std::fabs(at.x) > 370 || std::fabs(at.y) > 210) continue;
        const int x = int(at.x), y = int(at.y);
        EXPECT_GT(lit({x - 8, y - 8, x + 8, y + 8}), 20) << "shell at " << x << ", " << y;
        ++drawn;
    }
    EXPECT_GE(drawn, 14);
    // Below the lowest road only stars: a band there lights a tenth of what
    // a band across the upper rows does.
    const int rows = lit({-380, 100, 380, 160});
    const int below = lit({-380, -160, 380, -100});
    EXPECT_LT(below * 10, rows) << below << " lit below, " << rows << " across the rows";
}
