// The final Henterprise fight (campaign wave 120) as a local game's client
// draws it headless from the generated data set: the ship at the left, the
// bottom and the right edge after the stage changes, then in the last
// stage a fan of warning lines and the tapered beams along them. Each
// frame is read back and saved as a PNG for review.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/bosses/BossHenterpriseC.h"
#include "game/controller/GameController.h"
#include "game/effects/StripBeam.h"
#include "game/projectiles/BulletTaperPink.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"

namespace {

bool hentCFramePink(int r, int g, int b) { return r > 150 && b > 100 && g < r - 40; }
// The warning lines' orange stripes.
bool hentCFrameOrange(int r, int g, int b) { return r > 180 && g > 60 && g < r - 50 && b < 120; }
bool hentCFrameLit(int r, int g, int b) { return r + g + b > 300; }

}  // namespace

TEST(BossHenterpriseFinalFrame, EdgesAndTheLastFan) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    f.rig.frameLength = 0.05;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(119));
    BossHenterpriseC* ship = WaveFrameRig::firstLive<BossHenterpriseC>(gc, LAYER_ENEMIES);
    ASSERT_NE(ship, nullptr);
    // A stage's worth of damage from the server; frames until the client's
    // ship entered the state on its new edge.
    auto nextStage = [&](int32_t untilState) {
        f.rig.onServer([&] {
            if (auto* s = WaveFrameRig::firstLive<BossHenterpriseC>(f.gs(), LAYER_ENEMIES))
                s->takeDamage(nullptr, nullptr, 200000, 0, false, nullptr, s->position);
        });
        for (int i = 0; i < 3000 && ship->state != BossHenterpriseC::STATE_NEXT_EDGE; ++i) f.step(1);
        for (int i = 0; i < 600 && ship->state != untilState; ++i) f.step(1);
        return ship->state == untilState;
    };
    struct Edge {
        const char* file;
        FrameBox band;
    };
    // The hull lies over the edge: the left, the bottom, the right.
    const Edge edges[] = {
        {"henterprise-left.png", {-400, -120, -330, 120}},
        {"henterprise-bottom.png", {-120, -240, 120, -170}},
        {"henterprise-right.png", {330, -120, 400, 120}},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.file);
        ASSERT_TRUE(nextStage(BossHenterpriseC::STATE_CHARGE));
        f.step(10);
        f.draw();
        EXPECT_TRUE(f.save(testOutputPath(e.file)));
        EXPECT_GT(f.countPixels(e.band, hentCFrameLit), 1500);
    }
    // The last stage at the top: eight warning lines 1 s into the fan, then
    // the eight beams along them.
    ASSERT_TRUE(nextStage(BossHenterpriseC::STATE_WARN));
    f.step(20);
    EXPECT_EQ(WaveFrameRig::countLive<StripBeam>(gc, LAYER_EFFECTS_BACK), 8);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("henterprise-fan-warnings.png")));
    EXPECT_GT(f.countPixels({-400, -240, 400, 150}, hentCFrameOrange), 3000);
    for (int i = 0; i < 60 && ship->state != BossHenterpriseC::STATE_VOLLEY; ++i) f.step(1);
    f.step(6);
    EXPECT_EQ(WaveFrameRig::countLive<BulletTaperPink>(gc, LAYER_ENEMY_BULLETS), 8);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("henterprise-fan-beams.png")));
    EXPECT_GT(f.countPixels({-400, -240, 400, 150}, hentCFramePink), 1500);
}
