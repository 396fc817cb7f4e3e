// The satellite-stock wave (index 118): a ring of three circles turning
// round a wandering centre, four safes on the middle circle, the outer
// circle closed by fences; every enemy glides in from the far side in 4 s.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "fx/RingQuad.h"
#include "game/controller/GameController.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/enemies/Chick.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/Fence.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Safebox.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavSpin.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/RolePair.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Two tests play wave 118 on a server and a client and hold both to the same expected tree.
// findStock sorts one peer's enemy layer into the centre, the ring, the fences and a map from knot
// to enemy, and is called per controller so that each peer is checked by itself. The first test
// goes from the built layout through the glide to a destroyed safe and the end of the wave. The
// second looks at the intro before it lets the wave build, then adds a client during the glide.
struct StockBuilt {
    DummyEnemy* centre = nullptr;
    HelperGrid* ring = nullptr;
    // Per knot (column, row): its enemy.
    std::map<std::pair<int32_t, int32_t>, Enemy*> knots;
    std::vector<Fence*> fences;
};

// Every child is tried against each type in turn, and an enemy enters the map only if it has a
// glue command. Two enemies on one knot would overwrite each other, so the size of the map also
// tells whether the knots are distinct.
StockBuilt findStock(GameController* gc) {
    StockBuilt b;
    for (OqaBase* child : WaveTree::children(gc->getLayer(LAYER_ENEMIES))) {
        if (auto* d = dynamic_cast<DummyEnemy*>(child)) b.centre = d;
        if (auto* g = dynamic_cast<HelperGrid*>(child)) b.ring = g;
        if (auto* f = dynamic_cast<Fence*>(child)) b.fences.push_back(f);
        auto* e = dynamic_cast<Enemy*>(child);
        const auto* glue = e ? WaveTree::command<NavGlueToGrid>(e->navigator.get()) : nullptr;
        if (glue) b.knots[{glue->knotX, glue->knotY}] = e;
    }
    return b;
}

// As the frames pass, shelterShips has to be called anew before each of them, so longer waits go
// through here.
void stockSteps(WaveHarness& wave, int n) {
    for (int i = 0; i < n; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

}  // namespace

TEST(WaveSafeboxFinal, BuildsTheRingSafesAndFencesAndEveryEnemyGlidesInFromTheFarSide) {
    WaveHarness wave(118);
    ASSERT_TRUE(wave.build());
    // DummyEnemy _051088cc, HelperGrid _65229cc6, Chick _04f73d02, Safebox
    // _ded4ece8, Fence _052bf6a1.
    EXPECT_EQ(wave.countsAfterBuild,
              (WaveHarness::Counts{
                  {"_051088cc", 1}, {"_65229cc6", 1}, {"_04f73d02", 29}, {"_ded4ece8", 4}, {"_052bf6a1", 11}}));
    for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0x8b5d2b85u);
        EXPECT_EQ(w->introLine2, 1498);
        EXPECT_FALSE(w->bCleanSweep);
    }
    // The client's tree is put through the same checks as the server's, which shows that the
    // commands and their settings arrived and not just the objects.
    for (GameController* gc : {wave.serverController(), wave.clientController()}) {
        const StockBuilt b = findStock(gc);
        ASSERT_NE(b.centre, nullptr);
        ASSERT_NE(b.ring, nullptr);
        EXPECT_EQ(b.centre->navigator->loopMode, 2);
        EXPECT_EQ(b.centre->navigator->orientation, 0);
        EXPECT_NE(WaveTree::command<NavGotoBezierCustom>(b.centre->navigator.get()), nullptr);
        EXPECT_EQ(b.ring->knotsX, 12);
        EXPECT_EQ(b.ring->knotsY, 3);
        EXPECT_TRUE(b.ring->bRadialGrid);
        // Three rows between 150 and 250 put the middle circle, row 1, at a radius of 200; row 0
        // is the outer one that carries the fences.
        EXPECT_EQ(b.ring->radialGridRadiusInner, 150.0f);
        EXPECT_EQ(b.ring->radialGridRadiusOuter, 250.0f);
        EXPECT_EQ(b.ring->postEffectWaveLocal_amplitude, 25.0f);
        const auto* spin = WaveTree::command<NavSpin>(b.ring->navigator.get());
        ASSERT_NE(spin, nullptr);
        // The ring's spin is attached to the dummy enemy, so the ring turns about it and follows
        // wherever its own curve leads.
        EXPECT_EQ(spin->pAttachedFormation.get(), b.centre);
        // Columns 0-10 of every row; the safes on the middle circle's
        // columns 0, 3, 6 and 9.
        ASSERT_EQ(b.knots.size(), 33u);
        for (const auto& [knot, e] : b.knots) {
            SCOPED_TRACE(testing::Message() << "knot " << knot.first << ", " << knot.second);
            // Twelve columns span the full circle in eleven steps of 2/11 pi. Column 11 would
            // stand at 22/11 pi, on top of column 0, so it stays empty.
            EXPECT_LE(knot.first, 10);
            const bool bSafe = knot.second == 1 && knot.first % 3 == 0;
            EXPECT_EQ(dynamic_cast<Safebox*>(e) != nullptr, bSafe);
            if (!bSafe) {
                EXPECT_EQ(e->navigator->orientation, 1);
            }
            const auto* glue = WaveTree::command<NavGlueToGrid>(e->navigator.get());
            EXPECT_EQ(glue->pGrid.get(), b.ring);
            EXPECT_EQ(glue->influenceInterpolation, 6);
            // At a quarter per second the glue needs 4 s to reach full influence, which is the
            // length of the glide.
            EXPECT_EQ(glue->influenceRate, 0.25f);
        }
        // The safes enter on the far side: (200, 25) turned to 0, 6/11,
        // 12/11 and 18/11 of pi, mirrored through the centre onto the field
        // widened by 50.
        const float entries[4][3] = {{0, -450, -56.25f}, {3, 37.021f, -290}, {6, 450, 73.507f}, {9, -153.537f, 290}};
        // Each row is column, x, y. Column 0 stands at (200, 25); mirrored to (-200, -25) and
        // scaled by 450 / 200 it gives (-450, -56.25). Column 3 stands at (-28.46, 222.96), so it
        // leaves through the bottom instead: scaled by 290 / 222.96 it gives (37.02, -290).
        for (const auto& e : entries) {
            const Enemy* safe = b.knots.at({static_cast<int32_t>(e[0]), 1});
            const auto* jump = WaveTree::command<NavStatic>(safe->navigator.get());
            ASSERT_NE(jump, nullptr);
            EXPECT_NEAR(jump->targetPosition.x, e[1], 2e-3f) << e[0];
            EXPECT_NEAR(jump->targetPosition.y, e[2], 2e-3f) << e[0];
        }
        // Fences join outer columns 0-1, 1-2, ... 9-10, then 0 and 10.
        ASSERT_EQ(b.fences.size(), 11u);
        // The last fence, i = 10, closes the circle and has column 0 as its first end, not column
        // 10. Swapping the two ends would fail the checks.
        for (size_t i = 0; i < 11; ++i) {
            const int32_t from = i < 10 ? static_cast<int32_t>(i) : 0;
            const int32_t to = i < 10 ? static_cast<int32_t>(i) + 1 : 10;
            EXPECT_EQ(b.fences[i]->endPoint1.get(), (b.knots.at({from, 0})));
            EXPECT_EQ(b.fences[i]->endPoint2.get(), (b.knots.at({to, 0})));
            EXPECT_EQ(b.fences[i]->endInset, 35.0f);
            EXPECT_EQ(b.fences[i]->onTime, 999.0);
        }
    }
    // After the 4 s glide every enemy rides its knot.
    stockSteps(wave, 205);
    const StockBuilt b = findStock(wave.serverController());
    for (const auto& [knot, e] : b.knots) {
        // The centre wanders and the ring turns, so each enemy is compared with where its knot is
        // at this moment.
        const Vector at = b.ring->getKnotPosition(knot.first, knot.second, nullptr, false);
        EXPECT_LT(std::hypot(e->position.x - at.x, e->position.y - at.y), 1.0f) << knot.first << ", " << knot.second;
    }
    // A destroyed safe leaves one satellite for the one player.
    wave.onServer([&] { b.knots.at({3, 1})->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
    // One frame lets the kill show on the client too, where the satellite is counted next.
    wave.step();
    EXPECT_EQ(GameRig::rootOf(wave.server)->countPlayers(), 1);
    for (GameController* gc : {wave.serverController(), wave.clientController()})
        EXPECT_EQ(WaveTree::children(gc->getLayer(LAYER_SATELLITES)).size(), 1u);
    ASSERT_TRUE(wave.killUntilEnd());
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Wave setup is started by hand here, since the ring has to be looked at before build() brings in
// the enemies.
TEST(WaveSafeboxFinal, TheIntroShowsTheSafeRingAndAClientJoiningDuringTheGlideGetsTheSameTree) {
    WaveHarness wave(118);
    GameController* gs = wave.serverController();
    wave.onServer([&] {
        gs->setWave(118);
        gs->gotoState(GC_WAVESETUP, 0);
    });
    wave.step(3);
    GameController* gc = wave.clientController();
    ASSERT_NE(gc, nullptr);
    std::vector<const SafeZoneStrip*> rings;
    // Children of this layer are cast to Renderable first, then tested for being a strip; other
    // effects are passed over.
    for (BasicLink* link = gc->getLayer(LAYER_EFFECTS_BACK)->firstChild; link; link = link->next)
        if (const auto* ring = dynamic_cast<const SafeZoneStrip*>(static_cast<const Renderable*>(link)))
            rings.push_back(ring);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->position.x, 0.0f);
    EXPECT_EQ(rings[0]->position.y, 0.0f);
    const RingQuad* quad = rings[0]->ring();
    // The first two vertices lie on either side of the band, so the mean of their x is the radius
    // of its middle line.
    EXPECT_FLOAT_EQ((quad->vertexBuffer.data[0].x + quad->vertexBuffer.data[1].x) / 2.0f, 60.0f);
    ASSERT_TRUE(wave.build());
    // 2 s into the glide.
    stockSteps(wave, 100);
    GameClient* late = wave.joinMidWave(false);
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_EQ(WaveHarness::countLayers(*late), WaveHarness::countLayers(*wave.server));
    ASSERT_TRUE(wave.killUntilEnd());
    // Checked after the whole wave, so the late client must also have stayed in the game until the
    // end.
    EXPECT_EQ(late->exitReason, NetRole::EXIT_NONE);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_TRUE(RolePair::sameObjectMaps(*wave.server, *late));
}
