// The jellyfish boss as a local game's client draws it headless from the
// generated data set, played from its construction to its first volleys:
// the bell at its rest point with the four tentacles fanned out towards the
// left and the red bolts on their way, at two pulse phases. Read back and
// saved as PNGs for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/bosses/BossJellyfishA.h"
#include "game/bosses/BossJellyfishTentacle.h"
#include "game/controller/GameController.h"
#include "game/projectiles/BulletBolt5.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/ScreenFrame.h"
#include "support/ServerBoss.h"

namespace {

int jellyPx(float world) { return int(std::lround(world)); }

}  // namespace

TEST(BossJellyfishFrame, PulsingWithItsTentaclesFannedAndFiring) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* client = GameRig::controllerOf(rig.client);
    BossJellyfishA* boss = makeServerBossAtZoomOne<BossJellyfishA>(rig);
    ASSERT_NE(boss, nullptr);
    // Risen and fanned (6 s), then into the second volley.
    rig.frameLength = 0.05;
    int bolts = 0;
    for (int i = 0; i < 200 && bolts < 8; ++i) {
        rig.step(1);
        bolts = 0;
        for (BasicLink* l = client->getLayer(LAYER_ENEMY_BULLETS)->firstChild; l; l = l->next)
            bolts += dynamic_cast<BulletBolt5*>(static_cast<OqaBase*>(l)) != nullptr;
    }
    ASSERT_EQ(bolts, 8);
    rig.step(4);
    BossJellyfishA* shown = rig.twinOnClient(boss);
    ASSERT_NE(shown, nullptr);

    // Two pulse phases, a quarter cycle apart.
    std::vector<ScreenFrame> phases;
    for (float phase : {0.0f, 0.25f}) {
        shown->pulsePhase = phase;
        rig.frameLength = 1e-4;
        rig.step(1);
        f.draw();
        EXPECT_TRUE(f.save(testOutputPath(phase == 0.0f ? "jellyfish-boss-fanned.png" : "jellyfish-boss-pulse.png")));
        phases.push_back(ScreenFrame{f.readFrame()});
    }
    // Without the bell, without the tentacles, without either.
    shown->body.bHidden = true;
    f.draw();
    const ScreenFrame noBell{f.readFrame()};
    shown->body.bHidden = false;
    for (auto& t : shown->tentacles) t->bHidden = true;
    f.draw();
    const ScreenFrame noTentacles{f.readFrame()};
    shown->bHidden = true;
    std::vector<BulletBolt5*> shots;
    for (BasicLink* l = client->getLayer(LAYER_ENEMY_BULLETS)->firstChild; l; l = l->next)
        if (auto* bolt = dynamic_cast<BulletBolt5*>(static_cast<OqaBase*>(l))) shots.push_back(bolt);
    for (BulletBolt5* bolt : shots) bolt->bHidden = true;
    f.draw();
    const ScreenFrame empty{f.readFrame()};
    for (BulletBolt5* bolt : shots) bolt->bHidden = false;
    shown->bHidden = false;
    for (auto& t : shown->tentacles) t->bHidden = false;

    // The bell over the boss's place, its pulse changing it; every
    // tentacle drawn about its middle point, half its reach out.
    const int x = jellyPx(shown->position.x);
    const int y = jellyPx(shown->position.y);
    EXPECT_GT(framesDiffer(phases[0], noBell, x, y, 20), 40 * 40 * 6 / 10);
    EXPECT_GT(framesDiffer(phases[0], phases[1], x, y, 70), 300);
    int tentaclePixels = 0;
    for (auto& t : shown->tentacles) {
        const Vector mid = t->local2world(Vector(0.0f, 0.0f, 0.0f));
        tentaclePixels += framesDiffer(phases[0], noTentacles, jellyPx(mid.x), jellyPx(mid.y), 40);
    }
    EXPECT_GT(tentaclePixels, 4 * 200);
    // The bolts: red where they fly.
    int lit = 0;
    for (BulletBolt5* bolt : shots)
        if (std::abs(bolt->position.x) < 390.0f && std::abs(bolt->position.y) < 230.0f)
            lit += framesDiffer(phases[0], empty, jellyPx(bolt->position.x), jellyPx(bolt->position.y), 4) > 8;
    EXPECT_EQ(lit, 8);
}
