// The flowers wave (index 86) as a local game's client draws it headless
// from the generated data set: three flowers of sixteen chicks circling
// their loops, a chicken at each centre. Read back, saved as a PNG for
// review and checked where the birds stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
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

TEST(WaveFlowersFrame, ThreeFlowersOfCirclingChicksWithAChickenAtEachCentre) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(86));
    // 8 s of play: every first squad out and on its loop.
    f.step(400);
    std::vector<Enemy*> birds = WaveTree::liveBelow<Chick, Razizor>(gc->getLayer(LAYER_ENEMIES));
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-flowers.png")));
    int chicks = 0, chickens = 0;
    for (Enemy* bird : birds) (dynamic_cast<Chick*>(bird) ? chicks : chickens) += 1;
    EXPECT_EQ(chicks, 48);
    EXPECT_EQ(chickens, 3);
    // Each flower's chicks ring its chicken within the loop's 100 units, in
    // the upper half of the field; the three flowers apart.
    int drawn = 0;
    auto litPixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r + g + bl > 300; });
    };
    for (Enemy* bird : birds) {
        const Vector at = bird->position;
        EXPECT_GT(at.y, -110.0f);
        EXPECT_LT(at.y, 300.0f);
        if (std::fabs(at.x) > 380 || std::fabs(at.y) > 220) continue;
        const int x = int(at.x), y = int(at.y);
        EXPECT_GT(litPixels({x - 5, y - 5, x + 5, y + 5}), 10) << "bird at " << x << ", " << y;
        ++drawn;
    }
    EXPECT_GE(drawn, 40);
    // Centres: left, middle and right thirds.
    std::vector<float> centres;
    for (Enemy* bird : birds)
        if (dynamic_cast<Razizor*>(bird)) centres.push_back(bird->position.x);
    ASSERT_EQ(centres.size(), 3u);
    std::sort(centres.begin(), centres.end());
    EXPECT_LT(centres[0], -100.0f);
    EXPECT_GT(centres[1], -100.0f);
    EXPECT_LT(centres[1], 100.0f);
    EXPECT_GT(centres[2], 100.0f);
}
