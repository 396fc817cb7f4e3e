// The crab boss (campaign wave 100) as a local game's client draws it
// headless from the generated data set: whole at stage 0 with its four
// arms, then at stage 4 with every plate broken under its golden field.
// Each frame is read back and saved as a PNG for review.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/bosses/BossCrab5A.h"
#include "game/controller/GameController.h"
#include "game/projectiles/BulletForceFieldGold.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"

namespace {

bool crabFrameGold(int r, int g, int b) { return r > 150 && g > 110 && b < g - 40; }

}  // namespace

TEST(BossCrabFrame, WholeThenBrokenUnderItsField) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    f.rig.frameLength = 0.05;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(99));
    BossCrab5A* crab = WaveFrameRig::firstLive<BossCrab5A>(gc, LAYER_ENEMIES);
    ASSERT_NE(crab, nullptr);
    const double t0 = f.rig.time - crab->timeInState;
    auto stepTo = [&](double seconds) {
        while (f.rig.time - t0 < seconds) f.step(1);
    };
    // Settled on its loop after the first field faded, the barrage begun.
    stepTo(8.0);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("crab-stage0.png")));
    // The body at (about) (0, 150) of a field 600 high: 120 screen pixels up.
    EXPECT_GT(f.brightPixels({-100, 40, 100, 200}), 1500);

    // 230,000 damage at once: stage 4, every plate broken; the next field.
    f.rig.onServer([&] {
        if (auto* s = WaveFrameRig::firstLive<BossCrab5A>(f.gs(), LAYER_ENEMIES))
            s->takeDamage(nullptr, nullptr, 230000, 0, false, nullptr, s->position);
    });
    stepTo(29.5);
    ASSERT_NE(WaveFrameRig::firstLive<BulletForceFieldGold>(gc, LAYER_ENEMY_BULLETS), nullptr);
    EXPECT_EQ(crab->damageStage, 4);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("crab-stage4-field.png")));
    EXPECT_GT(f.countPixels({-400, -240, 400, 240}, crabFrameGold), 1000);
}
