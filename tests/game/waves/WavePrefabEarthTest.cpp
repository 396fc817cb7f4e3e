// The final chapter's waves through the wave harness: each of the first nine
// builds its 44 knots of enemies on both peers in its layout, flies them in
// row by row from below onto the waving lattice and has the pilot remark on
// it; the tenth, the boss stage, builds nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/controller/GameController.h"
#include "game/effects/DangerZoneStrip.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/BarrierSphere.h"
#include "game/enemies/Chaingun.h"
#include "game/enemies/Chick.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/Safebox.h"
#include "game/enemies/SphereShip5.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/enemies/UfoSaucerRazizor.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/WavePrefabEarth.h"
#include "platform/WideText.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/SoloRemark.h"
#include "support/WaveFrameRig.h"
#include "support/WaveHarness.h"

namespace earthTest {

constexpr int32_t kFirstIndex = 100;

// The formation as the build left it: the lattice and each row's members
// in the order they were added (released ones, then the reserve).
struct Formation {
    HelperGrid* lattice = nullptr;
    std::vector<std::vector<Enemy*>> rows;
};

Formation formationOn(NetRole* role) {
    Formation f;
    OqaBase* enemies = GameRig::controllerOf(role)->getLayer(LAYER_ENEMIES);
    auto* outer = dynamic_cast<EnemyGroup*>(static_cast<OqaBase*>(enemies->firstChild));
    if (!outer) return f;
    auto* inner = dynamic_cast<EnemyGroup*>(static_cast<OqaBase*>(outer->firstChild));
    f.lattice = inner ? dynamic_cast<HelperGrid*>(static_cast<OqaBase*>(inner->next)) : nullptr;
    for (BasicLink* r = inner ? inner->firstChild : nullptr; r; r = r->next) {
        auto* row = dynamic_cast<GroupDelay*>(static_cast<OqaBase*>(r));
        if (!row) continue;
        std::vector<Enemy*> members;
        for (BasicLink* m = row->firstChild; m; m = m->next)
            if (auto* e = dynamic_cast<Enemy*>(static_cast<OqaBase*>(m))) members.push_back(e);
        for (BasicLink* m = row->pReserve ? row->pReserve->firstChild : nullptr; m; m = m->next)
            if (auto* e = dynamic_cast<Enemy*>(static_cast<OqaBase*>(m))) members.push_back(e);
        f.rows.push_back(members);
    }
    return f;
}

// The column of the j-th member of a row: even rows from column 10 down.
int32_t columnOf(int32_t row, int32_t j) { return row % 2 == 0 ? 10 - j : j; }

std::string nameOf(const RuntimeClass& cls) { return wideToUtf8(cls.name); }

std::map<std::string, int> classCounts(const Formation& f) {
    std::map<std::string, int> counts;
    for (const std::vector<Enemy*>& row : f.rows)
        for (const Enemy* e : row) ++counts[wideToUtf8(e->getRuntimeClass()->name)];
    return counts;
}

std::vector<DangerZoneStrip*> markersOn(NetRole* role) {
    std::vector<DangerZoneStrip*> found;
    for (BasicLink* l = GameRig::controllerOf(role)->getLayer(LAYER_EFFECTS_BACK)->firstChild; l; l = l->next)
        if (auto* d = dynamic_cast<DangerZoneStrip*>(static_cast<Renderable*>(static_cast<OqaBase*>(l))))
            found.push_back(d);
    return found;
}


TEST(WavePrefabEarth, EachVariantBuildsItsLayoutOnBothPeers) {
    using Check = std::function<void(const Formation&)>;
    struct Case {
        int32_t variant;
        std::map<std::string, int> kinds;
        Check check;
    };
    auto eachKnot = [](const Formation& f, const std::function<void(Enemy*, int32_t, int32_t)>& fn) {
        for (int32_t r = 0; r < static_cast<int32_t>(f.rows.size()); ++r)
            for (int32_t j = 0; j < static_cast<int32_t>(f.rows[r].size()); ++j) fn(f.rows[r][j], columnOf(r, j), r);
    };
    const Case cases[] = {
        {0,
         {{nameOf(Razizor::classRecord), 22}, {nameOf(Chick::classRecord), 22}},
         [&](const Formation& f) {
             eachKnot(f, [](Enemy* e, int32_t c, int32_t r) {
                 if (auto* z = dynamic_cast<Razizor*>(e)) {
                     EXPECT_EQ((c + r) % 2, 0);
                     const int32_t frames[] = {12, 8, 4, 0};
                     EXPECT_EQ(z->bodyFrame, frames[r]);
                 }
             });
         }},
        {1,
         {{nameOf(RazizorMetal::classRecord), 11},
          {nameOf(RazizorPilot::classRecord), 11},
          {nameOf(Razizor::classRecord), 22}},
         [&](const Formation& f) {
             eachKnot(f, [](Enemy* e, int32_t, int32_t) {
                 auto* z = dynamic_cast<Razizor*>(e);
                 ASSERT_NE(z, nullptr);
                 const int expected = dynamic_cast<RazizorMetal*>(z) ? -16 : dynamic_cast<RazizorPilot*>(z) ? -8 : 0;
                 EXPECT_EQ(z->bodyFrame, expected);
             });
         }},
        {2,
         {{nameOf(Chick::classRecord), 11},
          {nameOf(Razizor::classRecord), 11},
          {nameOf(UfoSaucerChick::classRecord), 5},
          {nameOf(UfoSaucerRazizor::classRecord), 6},
          {nameOf(DummyEnemy::classRecord), 11}},
         {}},
        {3,
         {{nameOf(Chick::classRecord), 22},
          {nameOf(Razizor::classRecord), 11},
          {nameOf(Astronaut::classRecord), 6},
          {nameOf(DummyEnemy::classRecord), 5}},
         {}},
        {4,
         {{nameOf(RazizorMetal::classRecord), 36},
          {nameOf(Safebox::classRecord), 2},
          {nameOf(DummyEnemy::classRecord), 6}},
         [&](const Formation& f) {
             eachKnot(f, [](Enemy* e, int32_t c, int32_t) {
                 const int32_t frames[] = {-32, -28, -24, -20, -16, -12, -8, -4, 0, 4, 8};
                 if (auto* z = dynamic_cast<RazizorMetal*>(e)) {
                     EXPECT_EQ(z->bodyFrame, frames[c]);
                 }
             });
         }},
        {5,
         {{nameOf(EggshellCoin::classRecord), 44}},
         [&](const Formation& f) {
             eachKnot(f, [](Enemy* e, int32_t, int32_t r) {
                 auto* shell = dynamic_cast<EggshellCoin*>(e);
                 ASSERT_NE(shell, nullptr);
                 const float scales[] = {0.7f, 0.8f, 0.9f, 1.0f};
                 EXPECT_NEAR(shell->scale.x, scales[r], 1e-3f);
                 Enemy* content = shell->content.get();
                 ASSERT_NE(content, nullptr);
                 EXPECT_EQ(content->parent, nullptr);
                 const RuntimeClass* kinds[] = {&Razizor::classRecord, &RazizorPilot::classRecord,
                                                &RazizorMetal::classRecord, &UfoSaucerRazizor::classRecord};
                 EXPECT_EQ(content->getRuntimeClass(), kinds[r]);
             });
         }},
        {6,
         {{nameOf(RazizorPilot::classRecord), 22},
          {nameOf(RazizorMetal::classRecord), 5},
          {nameOf(SphereShip5::classRecord), 6},
          {nameOf(DummyEnemy::classRecord), 11}},
         [&](const Formation& f) {
             eachKnot(f, [](Enemy* e, int32_t c, int32_t) {
                 if (auto* p = dynamic_cast<RazizorPilot*>(e)) {
                     // 0.7 of full brightness.
                     EXPECT_EQ(p->brightness, 178);
                     EXPECT_EQ(p->bodyFrame, 13);
                 }
                 if (auto* m = dynamic_cast<RazizorMetal*>(e)) {
                     EXPECT_EQ(m->bodyFrame, -c);
                 }
             });
         }},
        {7,
         {{nameOf(BarrierSphere::classRecord), 11}, {nameOf(Chick::classRecord), 33}},
         [&](const Formation& f) {
             eachKnot(f, [](Enemy* e, int32_t, int32_t r) { EXPECT_EQ(e->bLeavesAtWaveEnd, r == 0); });
         }},
        {8,
         {{nameOf(Chick::classRecord), 22},
          {nameOf(UfoSaucerChick::classRecord), 4},
          {nameOf(Safebox::classRecord), 2},
          {nameOf(Astronaut::classRecord), 2},
          {nameOf(Chaingun::classRecord), 1},
          {nameOf(DummyEnemy::classRecord), 13}},
         [&](const Formation& f) {
             eachKnot(f, [](Enemy* e, int32_t c, int32_t r) {
                 if (dynamic_cast<Chaingun*>(e)) {
                     EXPECT_TRUE(c == 5 && r == 3);
                 }
             });
         }},
        {9, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant);
        WaveHarness wave(kFirstIndex + c.variant);
        ASSERT_TRUE(wave.build());
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
        ASSERT_EQ(wave.serverWave()->variant, c.variant);
        const Formation server = formationOn(wave.server);
        const Formation client = formationOn(wave.client);
        EXPECT_EQ(classCounts(server), c.kinds);
        EXPECT_EQ(classCounts(client), c.kinds);
        if (c.variant == 9) {
            EXPECT_EQ(wave.serverController()->getLayer(LAYER_ENEMIES)->firstChild, nullptr);
            EXPECT_EQ(wave.serverWave()->introLine2, 1472);
            EXPECT_TRUE(wave.serverWave()->bBossWave);
            continue;
        }
        ASSERT_EQ(server.rows.size(), 4u);
        for (const std::vector<Enemy*>& row : server.rows) EXPECT_EQ(row.size(), 11u);
        EXPECT_FALSE(wave.serverWave()->bBossWave);
        if (c.check) c.check(server);
        if (c.check) c.check(client);
    }
}

// Variant 0: row 3 flies first, its knot (0, 3) first, then rows 2, 1 and 0
// 1.1 s apart, a bird every 0.1 s; even rows from the lower left, odd ones
// from the lower right; at rest the peers' knots and birds agree to the bit.
TEST(WavePrefabEarth, RowsFlyInOnTimeAndRestAlikeOnBothPeers) {
    WaveHarness wave(kFirstIndex);
    ASSERT_TRUE(wave.build());
    WaveHarness::shelterShips(wave.serverController());
    const Formation f = formationOn(wave.server);
    ASSERT_EQ(f.rows.size(), 4u);
    // The fly-in curves.
    for (int32_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const float side = r % 2 == 0 ? -1.0f : 1.0f;
        for (Enemy* bird : f.rows[r]) {
            auto* flyIn = dynamic_cast<NavGotoBezier*>(static_cast<OqaBase*>(bird->navigator->firstChild));
            ASSERT_NE(flyIn, nullptr);
            const BezierSegment* s = flyIn->path.segments.first();
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->startKnot.vertex.x, side * 360.0f);
            EXPECT_EQ(s->startKnot.vertex.y, -276.0f);
            EXPECT_EQ(s->startKnot.tangent.x, 0.0f);
            EXPECT_EQ(s->startKnot.tangent.y, 400.0f);
            EXPECT_EQ(s->endKnot.tangent.x, -side * 100.0f);
            EXPECT_EQ(s->endKnot.tangent.y, 0.0f);
            EXPECT_NE(dynamic_cast<NavGlueToGrid*>(static_cast<OqaBase*>(flyIn->next)), nullptr);
        }
    }
    // Frames until each bird leaves its row's reserve.
    std::map<const Enemy*, int> released;
    for (int frame = 0; frame < 300 && released.size() < 44; ++frame) {
        for (const std::vector<Enemy*>& row : f.rows)
            for (const Enemy* e : row)
                if (!released.count(e) && e->parent && e->parent->getRuntimeClass()->isDerivedFrom(&GroupDelay::classRecord))
                    released[e] = frame;
        wave.step();
    }
    ASSERT_EQ(released.size(), 44u);
    const int start = released[f.rows[3][0]];
    for (const auto& [e, frame] : released) EXPECT_GE(frame, start);
    EXPECT_EQ(f.rows[3][0]->objectUID, formationOn(wave.client).rows[3][0]->objectUID);
    for (int32_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        // Row r's first at (3 - r) x 1.1 s (55 frames), then a bird every
        // 0.1 s: 5 frames, or 6 where the single-precision delay ends just
        // past a frame.
        EXPECT_NEAR(released[f.rows[r][0]] - start, (3 - r) * 55, 1);
        for (int32_t j = 1; j < 11; ++j) {
            const int gap = released[f.rows[r][j]] - released[f.rows[r][j - 1]];
            EXPECT_TRUE(gap == 5 || gap == 6) << "bird " << j << ": " << gap;
        }
    }
    // Three seconds after the last release all rest on the lattice.
    wave.step(150);
    EXPECT_TRUE(wave.inLockStep(false, false));
    ASSERT_EQ(classCounts(formationOn(wave.server)), classCounts(f));
    const Formation seen = formationOn(wave.client);
    ASSERT_NE(seen.lattice, nullptr);
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 11; ++c) {
            const Vector a = f.lattice->getKnotPosition(c, r, nullptr, false);
            const Vector b = seen.lattice->getKnotPosition(c, r, nullptr, false);
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << c << ", " << r;
        }
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t j = 0; j < 11; ++j) {
            const Vector a = f.rows[r][j]->position;
            const Vector b = seen.rows[r][j]->position;
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << r << ", " << j;
        }
}

// The danger ring over the bottom of the screen, on the client only, and
// the pilot's remark with the intro; the boss stage says nothing until the
// controller's boss remark at its build.
TEST(WavePrefabEarth, FirstWaveMarksTheBottomAndThePilotRemarks) {
    struct Case {
        int32_t variant;
        // 0: none.
        int32_t introRemark;
        // Checked once built unless 0 (the intro's has faded by then).
        int32_t builtRemark;
    };
    const Case cases[] = {{0, 1522, 0}, {2, 1524, 0}, {8, 1530, 0}, {9, 0, 1541}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        WaveHarness wave(kFirstIndex + c.variant);
        GameController* gc = wave.serverController();
        wave.onServer([&] {
            gc->setWave(kFirstIndex + c.variant);
            gc->gotoState(GC_WAVESETUP, 0);
        });
        std::vector<DangerZoneStrip*> shown;
        for (int frame = 0; frame < 20 && !(wave.clientWave() && wave.clientController()->state >= GC_WAVESETUP);
             ++frame)
            wave.step();
        wave.step(2);
        shown = markersOn(wave.client);
        EXPECT_TRUE(markersOn(wave.server).empty());
        ASSERT_EQ(shown.size(), c.variant == 0 ? 1u : 0u);
        if (c.variant == 0) {
            EXPECT_EQ(shown[0]->position.x, 0.0f);
            EXPECT_EQ(shown[0]->position.y, -360.0f);
        }
        EXPECT_EQ(soloRemark(wave.client), c.introRemark ? shownText(c.introRemark) : std::wstring());
        if (!c.builtRemark) continue;
        for (int frame = 0; frame < 400 && gc->state < GC_PLAY; ++frame) wave.step();
        EXPECT_EQ(soloRemark(wave.client), shownText(c.builtRemark));
    }
}

// A client that joins while the rows fly in has the server's formation and,
// once it rests, its birds on the server's knots (within the half floats
// of the lattice's ripple that a joiner's state copy carries).
TEST(WavePrefabEarth, ALateJoinerMidFormationAgrees) {
    WaveHarness wave(kFirstIndex + 1);
    ASSERT_TRUE(wave.build());
    WaveHarness::shelterShips(wave.serverController());
    wave.step(100);
    GameClient* late = wave.joinMidWave(false);
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    // The joiner's ship comes in a while later.
    for (int frame = 0; frame < 300; ++frame) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
    std::map<int32_t, Vector> resting;
    for (const std::vector<Enemy*>& row : formationOn(wave.server).rows)
        for (const Enemy* e : row) resting[e->objectUID] = e->position;
    ASSERT_EQ(resting.size(), 44u);
    int seen = 0;
    for (const std::vector<Enemy*>& row : formationOn(late).rows)
        for (const Enemy* e : row) {
            SCOPED_TRACE(e->objectUID);
            ASSERT_EQ(resting.count(e->objectUID), 1u);
            EXPECT_NEAR(e->position.x, resting[e->objectUID].x, 10.0f);
            EXPECT_NEAR(e->position.y, resting[e->objectUID].y, 10.0f);
            ++seen;
        }
    EXPECT_EQ(seen, 44);
}

// Variant 1 as a local game's client draws it headless from the generated
// data set, 7.5 s in: all 44 chickens rest on their waving lattice below the
// middle of the field. Read back, saved as a PNG for review and checked
// where the birds sit.
TEST(WavePrefabEarthFrame, TheSecondFormationRestsOnItsLattice) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(kFirstIndex + 1));
    f.step(static_cast<int>(std::lround(7.5 / GameRig::FRAME)));
    const Formation shown = formationOn(f.rig.client);
    ASSERT_EQ(shown.rows.size(), 4u);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-prefab-earth-1.png")));
    // 600 x 150 around (0, -84), each row a band 50 apart; every bird on it.
    for (int32_t r = 0; r < 4; ++r)
        for (Enemy* bird : shown.rows[r]) {
            SCOPED_TRACE(testing::Message() << "row " << r << " uid " << bird->objectUID);
            ASSERT_NE(bird->parent, nullptr);
            EXPECT_LE(std::fabs(bird->position.x), 340.0f);
            EXPECT_NEAR(bird->position.y, -84.0f, 75.0f + 31.0f);
        }
    // Coloured birds where the left, middle and right knots of the lattice rest.
    for (const int x : {-300, 0, 300}) {
        SCOPED_TRACE(x);
        const FrameBox box{x - 30, -170, x + 30, 0};
        EXPECT_GT(f.countPixels(box, [](int r, int g, int b) { return r + g + b > 250; }), 100);
    }
}

}  // namespace earthTest
