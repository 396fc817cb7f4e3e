// The ice boss as a local game's client draws it headless from the
// generated data set: the figure of cubes assembled after its 8 s swirl
// with the lightning ring striking on its home point. Read back and saved
// as a PNG for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/bosses/BossIceA.h"
#include "game/bosses/BossIceCube.h"
#include "game/controller/GameController.h"
#include "game/effects/ElectroBeam.h"
#include "game/enemies/Thunder.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/ScreenFrame.h"
#include "support/ServerBoss.h"

TEST(BossIceFrame, AssembledUnderTheLightningRing) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    BossIceA* boss = makeServerBossAtZoomOne<BossIceA>(rig);
    ASSERT_NE(boss, nullptr);
    BossIceA* shown = rig.twinOnClient(boss);
    rig.step(1);
    shown = rig.twinOnClient(boss);
    ASSERT_NE(shown, nullptr);
    std::vector<BossIceCube*> cubes;
    for (BasicLink* l = shown->cubeContainer->firstChild; l; l = l->next)
        cubes.push_back(dynamic_cast<BossIceCube*>(static_cast<OqaBase*>(l)));
    // Hundreds of cubes from the data set's figure.
    EXPECT_GT(cubes.size(), 150u);
    // Past the swirl and the ring's warning: the strikes fall, each leaving
    // its lightning among the effects.
    rig.frameLength = 0.05;
    GameController* client = GameRig::controllerOf(rig.client);
    std::vector<ElectroBeam*> ring;
    int warned = 0;
    for (int i = 0; i < 200; ++i) {
        rig.step(1);
        int strikes = 0;
        for (BasicLink* l = shown->firstChild; l; l = l->next) strikes += dynamic_cast<Thunder*>(static_cast<OqaBase*>(l)) != nullptr;
        warned = std::max(warned, strikes);
        ring.clear();
        for (BasicLink* l = client->getLayer(LAYER_EFFECTS_FRONT)->firstChild; l; l = l->next)
            if (auto* bolt = dynamic_cast<ElectroBeam*>(static_cast<OqaBase*>(l))) ring.push_back(bolt);
        if (warned == 8 && strikes == 0 && ring.size() == 8u) break;
    }
    ASSERT_EQ(warned, 8);
    ASSERT_EQ(ring.size(), 8u);
    // (The players' ships may have broken a few by now.)
    const size_t made = cubes.size();
    cubes.clear();
    for (BasicLink* l = shown->cubeContainer->firstChild; l; l = l->next)
        if (isLive(l)) cubes.push_back(dynamic_cast<BossIceCube*>(static_cast<OqaBase*>(l)));
    EXPECT_GT(cubes.size(), made * 9 / 10);
    for (BossIceCube* c : cubes) ASSERT_EQ(c->state, BossIceCube::STATE_ATTACHED);
    rig.frameLength = 1e-4;
    rig.step(1);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("ice-boss-assembled.png")));
    const ScreenFrame whole{f.readFrame()};
    for (ElectroBeam* bolt : ring) bolt->bHidden = true;
    f.draw();
    const ScreenFrame noRing{f.readFrame()};
    for (BossIceCube* c : cubes) c->bHidden = true;
    f.draw();
    const ScreenFrame empty{f.readFrame()};
    for (ElectroBeam* bolt : ring) bolt->bHidden = false;
    for (BossIceCube* c : cubes) c->bHidden = false;

    // The cubes make the figure about the boss's place.
    const int x = int(std::lround(shown->position.x));
    const int y = int(std::lround(shown->position.y));
    EXPECT_GT(framesDiffer(noRing, empty, x, y, 100), 100 * 100);
    // Each cube away from the strikes' flashes at the home point (where the
    // picture saturates) is drawn.
    int away = 0, drawn = 0;
    for (BossIceCube* c : cubes) {
        if (std::hypot(c->position.x, c->position.y - 24.0f) < 100.0f) continue;
        ++away;
        drawn += framesDiffer(noRing, empty, int(std::lround(c->position.x)), int(std::lround(c->position.y)), 3) > 0;
    }
    EXPECT_GT(away, 50);
    EXPECT_GE(drawn, away * 95 / 100);
    // The lightning between the field's rim and the home point.
    EXPECT_GT(framesDiffer(whole, noRing, 0, 0, 240), 2000);
}
