// The cave boss as a local game's client draws it headless from the
// generated data set: the body's lattice at the middle of the field with a
// wave half way along it, among the five crystals of a fan. Read back and
// saved as PNGs for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/bosses/BossCaveA.h"
#include "game/bosses/BossCavePulse.h"
#include "game/controller/GameController.h"
#include "game/enemies/CrystalMinion.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/ScreenFrame.h"
#include "support/ServerBoss.h"

TEST(BossCaveFrame, PulsingAmongItsCrystals) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    BossCaveA* boss = makeServerBossAtZoomOne<BossCaveA>(rig);
    rig.onServer([&] {
        // Out of its wait, into the middle of the field; a fan of crystals.
        NavigatorJumpToRPC::send(boss->navigator.get(), Vector(0.0f, 40.0f, 0.0f), 0.0f, nullptr);
    });
    ASSERT_NE(boss, nullptr);
    rig.frameLength = 0.05;
    rig.step(2);
    rig.onServer([&] { boss->attack(BossCaveA::ATTACK_FAN, boss->position); });
    // The crystals grown (at most 0.5 s of delay and 0.5 s out), before the entry at 4 s.
    rig.step(24);
    BossCaveA* shown = rig.twinOnClient(boss);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->state, BossCaveA::STATE_IDLE);
    std::vector<CrystalMinion*> crystals;
    for (BasicLink* l = shown->firstChild; l; l = l->next)
        if (auto* c = dynamic_cast<CrystalMinion*>(static_cast<OqaBase*>(l))) crystals.push_back(c);
    ASSERT_EQ(crystals.size(), 5u);

    // A wave half way along the body, then none.
    rig.frameLength = 1e-4;
    auto* pulse = new BossCavePulse(false);
    pulse->progress = 0.5f;
    pulse->amplitude = 0.3f;
    shown->pulses.appendChild(pulse);
    rig.step(1);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("cave-boss-pulse.png")));
    const ScreenFrame pulsing{f.readFrame()};
    delete pulse;
    rig.step(1);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("cave-boss-calm.png")));
    const ScreenFrame calm{f.readFrame()};
    for (CrystalMinion* c : crystals) c->bHidden = true;
    f.draw();
    const ScreenFrame noCrystals{f.readFrame()};
    shown->bHidden = true;
    f.draw();
    const ScreenFrame empty{f.readFrame()};
    shown->bHidden = false;
    for (CrystalMinion* c : crystals) c->bHidden = false;

    const int x = int(std::lround(shown->position.x));
    const int y = int(std::lround(shown->position.y));
    // The body hangs from the middle of its top edge: most of it below.
    EXPECT_GT(framesDiffer(noCrystals, empty, x, y - 64, 64), 64 * 64);
    // The wave changes the body's middle.
    EXPECT_GT(framesDiffer(pulsing, calm, x, y - 64, 80), 200);
    // The five crystals, each a long shard, away from the body.
    EXPECT_GT(framesDiffer(calm, noCrystals, 0, 0, 400), 5 * 2000);
}
