// The satellite-stock wave (index 118) as a local game's client draws it
// headless from the generated data set: the safe ring at the centre in the
// intro, then the ring of chicks and safes with the fences round its outer
// circle once the glide is over. Read back, saved as PNGs for review and
// checked where they stand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Fence.h"
#include "game/enemies/Safebox.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/vocabulary/ControllerState.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"
#include "support/WaveHarness.h"

TEST(WaveSafeboxFinalFrame, TheSafeRingInTheIntroThenTheFencedRingOfChicksAndSafes) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* gs = GameRig::controllerOf(rig.server);
    GameController* gc = GameRig::controllerOf(rig.client);
    ASSERT_NE(gc, nullptr);
    rig.onServer([&] {
        gs->setWave(118);
        gs->gotoState(GC_WAVESETUP, 0);
    });
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            WaveHarness::shelterShips(gs);
            rig.step(1);
        }
    };
    // The intro's ring of 60 round the middle, faded in.
    int i = 0;
    for (; i < 400 && !WaveFrameRig::showsSafeZoneRing(gc); ++i) step(1);
    ASSERT_TRUE(WaveFrameRig::showsSafeZoneRing(gc));
    step(40);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-safebox-final-intro.png")));
    auto greenPixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return g > 120 && g > r + 60 && g > bl + 60; });
    };
    EXPECT_GT(greenPixels({-66, -6, -54, 6}), 15);
    EXPECT_GT(greenPixels({54, -6, 66, 6}), 15);
    EXPECT_GT(greenPixels({-6, 54, 6, 66}), 15);
    EXPECT_GT(greenPixels({-6, -66, 6, -54}), 15);
    EXPECT_EQ(greenPixels({-140, -20, -100, 20}), 0);
    EXPECT_EQ(greenPixels({100, -20, 140, 20}), 0);

    for (; i < 400 && gs->state != GC_PLAY; ++i) step(1);
    ASSERT_EQ(gs->state, GC_PLAY);
    // 5 s of play: every enemy on its knot since 4 s.
    step(250);
    std::vector<Enemy*> chicks, safes;
    std::vector<Fence*> fences;
    for (BasicLink* link = gc->getLayer(LAYER_ENEMIES)->firstChild; link; link = link->next) {
        auto* child = static_cast<OqaBase*>(link);
        if (auto* c = dynamic_cast<Chick*>(child)) chicks.push_back(c);
        if (auto* s = dynamic_cast<Safebox*>(child)) safes.push_back(s);
        if (auto* fence = dynamic_cast<Fence*>(child)) fences.push_back(fence);
    }
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-safebox-final.png")));
    EXPECT_EQ(chicks.size(), 29u);
    EXPECT_EQ(safes.size(), 4u);
    ASSERT_EQ(fences.size(), 11u);
    auto litPixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r + g + bl > 200; });
    };
    // The ring's centre near the middle (it wanders within a fifth of the
    // half field); each enemy 150 to 250 (and the wobble of 25) from it.
    Vector centre;
    for (Enemy* e : chicks) centre += e->position;
    for (Enemy* e : safes) centre += e->position;
    centre = centre * (1.0f / 33.0f);
    EXPECT_LE(std::fabs(centre.x), 90.0f);
    EXPECT_LE(std::fabs(centre.y), 58.0f);
    int drawn = 0;
    for (std::vector<Enemy*>* kind : {&chicks, &safes})
        for (Enemy* e : *kind) {
            const Vector at = e->position;
            const float d = std::hypot(at.x - centre.x, at.y - centre.y);
            EXPECT_GT(d, 115.0f);
            EXPECT_LT(d, 285.0f);
            if (std::fabs(at.x) > 380 || std::fabs(at.y) > 220) continue;
            const int x = int(at.x), y = int(at.y);
            EXPECT_GT(litPixels({x - 5, y - 5, x + 5, y + 5}), 10) << "enemy at " << x << ", " << y;
            ++drawn;
        }
    EXPECT_GE(drawn, 25);
    // Each fence drawn half way between its two chicks.
    int lit = 0;
    for (Fence* fence : fences) {
        const Enemy* a = fence->endPoint1.get();
        const Enemy* b = fence->endPoint2.get();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        const int x = int((a->position.x + b->position.x) / 2), y = int((a->position.y + b->position.y) / 2);
        if (std::abs(x) > 380 || std::abs(y) > 220) continue;
        EXPECT_GT(litPixels({x - 4, y - 4, x + 4, y + 4}), 4) << "fence at " << x << ", " << y;
        ++lit;
    }
    EXPECT_GE(lit, 6);
}
