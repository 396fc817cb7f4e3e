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
#include "game/controller/GameControllerRPCs.h"
#include "game/enemies/CrystalMinion.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

struct CaveFrame {
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(240 + y) * 800 + size_t(400 + x)]; }
};

int caveDiffers(const CaveFrame& a, const CaveFrame& b, int cx, int cy, int r) {
    int n = 0;
    for (int y = std::max(-240, cy - r); y < std::min(240, cy + r); ++y)
        for (int x = std::max(-400, cx - r); x < std::min(400, cx + r); ++x) n += a.at(x, y) != b.at(x, y) ? 1 : 0;
    return n;
}

}  // namespace

TEST(BossCaveFrame, PulsingAmongItsCrystals) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* server = GameRig::controllerOf(rig.server);
    rig.onServer([&] { GameControllerSetZoomRPC::send(server, 1.0f, 10.0f); });
    rig.step(2);
    BossCaveA* boss = nullptr;
    rig.onServer([&] {
        boss = createInOrder<BossCaveA>(new BossCaveA(), server->getLayer(LAYER_ENEMIES),
                                        [](BossCaveA* b) { b->construct(); });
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
    const CaveFrame pulsing{f.readFrame()};
    delete pulse;
    rig.step(1);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("cave-boss-calm.png")));
    const CaveFrame calm{f.readFrame()};
    for (CrystalMinion* c : crystals) c->bHidden = true;
    f.draw();
    const CaveFrame noCrystals{f.readFrame()};
    shown->bHidden = true;
    f.draw();
    const CaveFrame empty{f.readFrame()};
    shown->bHidden = false;
    for (CrystalMinion* c : crystals) c->bHidden = false;

    const int x = int(std::lround(shown->position.x));
    const int y = int(std::lround(shown->position.y));
    // The body hangs from the middle of its top edge: most of it below.
    EXPECT_GT(caveDiffers(noCrystals, empty, x, y - 64, 64), 64 * 64);
    // The wave changes the body's middle.
    EXPECT_GT(caveDiffers(pulsing, calm, x, y - 64, 80), 200);
    // The five crystals, each a long shard, away from the body.
    EXPECT_GT(caveDiffers(calm, noCrystals, 0, 0, 400), 5 * 2000);
}
