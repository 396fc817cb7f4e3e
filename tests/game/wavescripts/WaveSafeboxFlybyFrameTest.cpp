// The last fly-by (index 114) as a local game's client draws it headless
// from the generated data set: the full swaying formation of barriers,
// armoured and pilot chickens, and the safe crossing above it. Read back,
// saved as a PNG for review and checked where they stand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/BarrierBase.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/Safebox.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/vocabulary/ControllerState.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveHarness.h"

namespace {

void collectFlybyFrameEnemies(OqaBase* object, std::vector<Enemy*>* found, Safebox** safe) {
    for (BasicLink* link = object->firstChild; link; link = link->next) {
        auto* child = static_cast<OqaBase*>(link);
        if (auto* s = dynamic_cast<Safebox*>(child)) *safe = s;
        auto* enemy = dynamic_cast<Enemy*>(child);
        const bool bShown = dynamic_cast<Razizor*>(child) || dynamic_cast<BarrierBase*>(child);
        if (enemy && bShown && !enemy->bDestroyRequested) found->push_back(enemy);
        collectFlybyFrameEnemies(child, found, safe);
    }
}

}  // namespace

TEST(WaveSafeboxFlybyFrame, TheFullFormationSwaysWhileTheSafeCrossesAboveIt) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* gs = GameRig::controllerOf(rig.server);
    GameController* gc = GameRig::controllerOf(rig.client);
    ASSERT_NE(gc, nullptr);
    rig.onServer([&] {
        gs->setWave(114);
        gs->gotoState(GC_WAVESETUP, 0);
    });
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            WaveHarness::shelterShips(gs);
            rig.step(1);
        }
    };
    for (int i = 0; i < 400 && gs->state != GC_PLAY; ++i) step(1);
    ASSERT_EQ(gs->state, GC_PLAY);
    // 8 s of play: every enemy on its knot, the safe on its way down.
    step(400);
    std::vector<Enemy*> shown;
    Safebox* safe = nullptr;
    collectFlybyFrameEnemies(gc->getLayer(LAYER_ENEMIES), &shown, &safe);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-safebox-flyby.png")));
    int barriers = 0, chickens = 0;
    for (Enemy* e : shown) {
        if (dynamic_cast<BarrierBase*>(e)) ++barriers;
        if (dynamic_cast<Razizor*>(e)) ++chickens;
    }
    EXPECT_EQ(barriers, 12);
    EXPECT_EQ(chickens, 27);
    auto litPixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r + g + bl > 200; });
    };
    // The formation spans x -315 .. 315 (300 and the sway) and y -50 .. 150;
    // every member is drawn where it stands.
    for (Enemy* e : shown) {
        const Vector at = e->position;
        EXPECT_LE(std::fabs(at.x), 316.0f);
        EXPECT_GE(at.y, -51.0f);
        EXPECT_LE(at.y, 151.0f);
        const int x = int(at.x), y = int(at.y);
        EXPECT_GT(litPixels({x - 5, y - 5, x + 5, y + 5}), 10) << "enemy at " << x << ", " << y;
    }
    // The safe left of the middle, above the formation's middle column, on screen.
    ASSERT_NE(safe, nullptr);
    EXPECT_LT(safe->position.x, 0.0f);
    EXPECT_GT(safe->position.x, -380.0f);
    EXPECT_GT(safe->position.y, 144.0f);
    EXPECT_LT(safe->position.y, 220.0f);
    const int sx = int(safe->position.x), sy = int(safe->position.y);
    EXPECT_GT(litPixels({sx - 8, sy - 8, sx + 8, sy + 8}), 40);
}
