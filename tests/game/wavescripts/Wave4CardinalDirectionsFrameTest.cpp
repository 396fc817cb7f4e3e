// The compass wave (index 45) as a local game's client draws it headless
// from the generated data set, half a second into its second stage: the
// "DANGER ZONE!" ring on the left where the formation will stand, the
// starfield turning from up to left. Read back, saved as a PNG for review
// and checked where the ring runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/HelperGrid.h"
#include "game/scenery/ContextBackground.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "menu/Starfield.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"
#include "support/WaveHarness.h"

namespace {

void collectCompassFrameBlockers(OqaBase* object, std::vector<Enemy*>* found) {
    for (BasicLink* link = object->firstChild; link; link = link->next) {
        auto* child = static_cast<OqaBase*>(link);
        auto* enemy = dynamic_cast<Enemy*>(child);
        const bool bContainer = dynamic_cast<EnemyGroup*>(child) || dynamic_cast<HelperGrid*>(child);
        if (enemy && !bContainer && enemy->bBlocksWaveEnd && !enemy->bDestroyRequested && !enemy->bInactive)
            found->push_back(enemy);
        collectCompassFrameBlockers(child, found);
    }
}

}  // namespace

TEST(Wave4CardinalDirectionsFrame, StageTwoShowsItsDangerRingOnTheLeftWhileTheStarfieldTurns) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameRig& rig = f.rig;
    GameController* gs = f.gs();
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(45));
    // Stage 1 shot down as its birds come out.
    for (int i = 0; i < 1500 && gs->getCurrentWave()->state != 2; ++i) {
        WaveHarness::shelterShips(gs);
        std::vector<Enemy*> live;
        collectCompassFrameBlockers(gs->getLayer(LAYER_ENEMIES), &live);
        rig.onServer([&] {
            for (Enemy* enemy : live) enemy->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
        });
        rig.step(1);
    }
    ASSERT_EQ(gs->getCurrentWave()->state, 2);
    // Half a second in: the ring faded in, no bird out yet, the turn under way.
    f.step(25);
    const Starfield* stars = gc->getBackground()->starfield.get();
    ASSERT_NE(stars, nullptr);
    EXPECT_GT(stars->direction.value, 1.6f);
    EXPECT_LT(stars->direction.value, 3.1f);
    EXPECT_GT(gc->getScrollAngle(), 1.6f);
    EXPECT_LT(gc->getScrollAngle(), 3.1f);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-compass-stage2.png")));
    // The ring of radius 240 about (-300, 0): its inner side at x -60, and
    // 60 degrees up and down from it; nothing red well inside it, nor where
    // the mirrored ring of the last stage will run (stage 1's prizes and
    // sparks glow red elsewhere).
    EXPECT_GT(f.reddishPixels({-72, -20, -48, 20}), 60);
    EXPECT_GT(f.reddishPixels({-192, 196, -168, 220}), 30);
    EXPECT_GT(f.reddishPixels({-192, -220, -168, -196}), 30);
    EXPECT_LT(f.reddishPixels({-250, 60, -150, 140}), 10);
    EXPECT_LT(f.reddishPixels({48, -20, 72, 20}), 10);
    // The words in its middle.
    EXPECT_GT(f.reddishPixels({-360, -70, -240, 10}), 30);
}
