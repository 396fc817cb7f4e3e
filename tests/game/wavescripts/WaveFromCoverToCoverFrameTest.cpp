// The cover wave (index 87) as a local game's client draws it headless from
// the generated data set: both banks of curved barrier rows settled on
// their paths, the first sixteen attackers loitering. Read back, saved as a
// PNG for review and checked where the cover stands.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/BarrierBase.h"
#include "game/enemies/Chick.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/vocabulary/ControllerState.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"
#include "support/WaveTree.h"

TEST(WaveFromCoverToCoverFrame, BothBanksOfCurvedBarrierRowsStandWithTheChicksAmongThem) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(87));
    // 3 s of play: every segment on its row since 2 s.
    f.step(150);
    std::vector<Enemy*> shown = WaveTree::liveBelow<BarrierBase, Chick>(gc->getLayer(LAYER_ENEMIES));
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-from-cover-to-cover.png")));
    int segments[2] = {0, 0}, chicks = 0;
    for (Enemy* e : shown) {
        if (dynamic_cast<BarrierBase*>(e)) ++segments[e->position.x < 0 ? 0 : 1];
        if (dynamic_cast<Chick*>(e)) ++chicks;
    }
    EXPECT_EQ(segments[0], 24);
    EXPECT_EQ(segments[1], 24);
    EXPECT_EQ(chicks, 16);
    // Each segment on screen is drawn where it stands: the rows run from the
    // side edges below the middle up to the top edge.
    auto litPixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r + g + bl > 200; });
    };
    int drawn[2] = {0, 0};
    for (Enemy* e : shown) {
        if (!dynamic_cast<BarrierBase*>(e)) continue;
        const Vector at = e->position;
        EXPECT_GT(std::fabs(at.x), 30.0f);
        EXPECT_GT(at.y, -220.0f);
        if (std::fabs(at.x) > 390 || std::fabs(at.y) > 230) continue;
        const int x = int(at.x), y = int(at.y);
        EXPECT_GT(litPixels({x - 4, y - 4, x + 4, y + 4}), 10) << "segment at " << x << ", " << y;
        ++drawn[at.x < 0 ? 0 : 1];
    }
    EXPECT_GE(drawn[0], 18);
    EXPECT_GE(drawn[1], 18);
}
