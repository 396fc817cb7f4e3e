// The cages wave (index 6) as a local game's client draws it headless from
// the generated data set: two cages of walls round chicks and a chicken,
// wandering in the upper field. Read back, saved as a PNG for review and
// checked where the walls and the animals stand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRootObject.h"
#include "game/controller/GameController.h"
#include "game/enemies/BarrierBase.h"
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

TEST(WaveEnemyCagesFrame, TwoCagesOfWallsRoundTheirAnimalsWanderTheUpperField) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameRig& rig = f.rig;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(6, [&] {
        // A seed whose two cages come in apart.
        rig.server->getRoot()->seedRandom(3);
    }));
    // 4 s of play: both cages down from above the top edge.
    f.step(200);
    std::vector<Enemy*> shown = WaveTree::liveBelow<Chick, Razizor, BarrierBase>(gc->getLayer(LAYER_ENEMIES));
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-enemy-cages.png")));
    int walls = 0, chicks = 0, chickens = 0;
    for (Enemy* e : shown) {
        if (dynamic_cast<BarrierBase*>(e)) ++walls;
        if (dynamic_cast<Chick*>(e)) ++chicks;
        if (dynamic_cast<Razizor*>(e)) ++chickens;
    }
    EXPECT_EQ(walls, 16);
    EXPECT_EQ(chicks, 8);
    EXPECT_EQ(chickens, 2);
    // Everything in the upper field, drawn where it stands.
    auto litPixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r + g + bl > 200; });
    };
    int drawn = 0;
    for (Enemy* e : shown) {
        const Vector at = e->position;
        EXPECT_GT(at.y, -60.0f);
        if (std::fabs(at.x) > 380 || std::fabs(at.y) > 220) continue;
        const int x = int(at.x), y = int(at.y);
        EXPECT_GT(litPixels({x - 5, y - 5, x + 5, y + 5}), 10) << "enemy at " << x << ", " << y;
        ++drawn;
    }
    EXPECT_GE(drawn, 20);
}
