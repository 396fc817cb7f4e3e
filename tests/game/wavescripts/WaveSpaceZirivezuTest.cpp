// The tribute at index 97: eighteen armoured chickens on a lattice that
// marches a closed zigzag, four barriers that settle across the lower half
// and an alien saucer that crosses the top again and again.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/UfoSaucerAlien.h"
#include "game/enemies/UfoSaucerWreck.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Borrowed pointers into the tree of the controller passed to findTributeWave, so they are good
// only while those objects live. The single pointers stay null unless exactly one object of that
// type was found, so a caller asserts them before use. The vectors keep the order childrenOf
// returned, and the tests index by that order.
struct TributeWave {
    HelperBezierPath* march = nullptr;
    HelperGrid* lattice = nullptr;
    std::vector<Barrier5A3*> barriers;
    std::vector<RazizorMetal*> invaders;
    UfoSaucerAlien* saucer = nullptr;
};

TributeWave findTributeWave(GameController* gc) {
    TributeWave b;
    const auto paths = WaveTree::childrenOf<HelperBezierPath>(gc->getLayer(LAYER_WAVE_HELPERS));
    // None and several are treated alike: both leave the pointer null, so a duplicated path fails
    // the caller's null check instead of the first one being tested by chance. The lattice and the
    // saucer follow the same rule.
    if (paths.size() == 1) b.march = paths[0];
    const OqaBase* enemies = gc->getLayer(LAYER_ENEMIES);
    const auto grids = WaveTree::childrenOf<HelperGrid>(enemies);
    if (grids.size() == 1) b.lattice = grids[0];
    b.barriers = WaveTree::childrenOf<Barrier5A3>(enemies);
    b.invaders = WaveTree::childrenOf<RazizorMetal>(enemies);
    const auto saucers = WaveTree::childrenOf<UfoSaucerAlien>(enemies);
    if (saucers.size() == 1) b.saucer = saucers[0];
    return b;
}

// The tolerance holds for each axis on its own, so a diagonal miss may be up to about 1.4 times as
// long. z is not compared. A miss is recorded without stopping the caller, so the remaining
// samples still run.
void expectTributeAt(const Vector& at, float x, float y, float tolerance) {
    EXPECT_NEAR(at.x, x, tolerance);
    EXPECT_NEAR(at.y, y, tolerance);
}

}  // namespace

TEST(WaveSpaceZirivezu, BuildsTheMarchPathBarriersLatticeInvadersAndSaucerAsStated) {
    WaveHarness wave(97);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0xebab32fbu);
    EXPECT_FALSE(w->bCleanSweep);
    // The whole table is compared, so an object of an unlisted class fails here as surely as a
    // wrong number does.
    EXPECT_EQ(wave.countsAfterBuild, (WaveHarness::Counts{{"_65285ca8", 1},
                                                          {"_a6f0d830", 4},
                                                          {"_65229cc6", 1},
                                                          {"_d6506f88", 18},
                                                          {"_52967096", 1}}));
    const TributeWave b = findTributeWave(wave.serverController());
    ASSERT_NE(b.march, nullptr);
    EXPECT_EQ(b.march->style, 1);
    // A twentieth of the loop per second makes a lap of 20 s. The seven legs below add up to 520
    // units and the closing run from (-50, 0) up to (-50, 120) adds 120, so 640 units in 20 s give
    // the 32 units a second that the flight test relies on.
    EXPECT_EQ(b.march->phaseRate, 0.05f);
    EXPECT_TRUE(b.march->bLooping);
    // Right, down, left, down, right, down, left; the top run at y 120.
    const float knots[8][2] = {{-50, 120}, {50, 120}, {50, 80}, {-50, 80}, {-50, 40}, {50, 40}, {50, 0}, {-50, 0}};
    for (int32_t k = 0; k < 8; ++k) {
        Vector at, arm;
        // The arm is fetched because getKnot hands back both vectors; only the knot's place is
        // compared.
        b.march->path.getKnot(k, &at, &arm);
        EXPECT_EQ(at.x, knots[k][0]) << k;
        EXPECT_EQ(at.y, knots[k][1]) << k;
    }
    ASSERT_NE(b.lattice, nullptr);
    EXPECT_EQ(b.lattice->navigator->orientation, 0);
    // A whole field height above the centre, blending down onto the loop.
    expectTributeAt(b.lattice->navigator->position, 0.0f, 480.0f, 3.0f);
    const NavPathPosition* ride = WaveTree::command<NavPathPosition>(b.lattice->navigator.get());
    ASSERT_NE(ride, nullptr);
    EXPECT_EQ(ride->pPath.get(), b.march);
    EXPECT_EQ(ride->fraction, 0.0f);
    EXPECT_EQ(ride->influenceInterpolation, 1);
    // A rate of a quarter per second completes the blend in 4 s, which is why the flight test does
    // not compare the lattice with the loop before then.
    EXPECT_EQ(ride->influenceRate, 0.25f);
    ASSERT_EQ(b.barriers.size(), 4u);
    for (const Barrier5A3* barrier : b.barriers) {
        EXPECT_TRUE(barrier->bLeavesAtWaveEnd);
        const NavGotoBezier* flight = WaveTree::command<NavGotoBezier>(barrier->navigator.get());
        ASSERT_NE(flight, nullptr);
        EXPECT_TRUE(flight->bTimeBased);
        // For a time-based flight the speed is the share flown per second, so a third means
        // landing after 3 s.
        EXPECT_EQ(flight->speed, 0.3333333f);
    }
    // Rows of six: bodies 28, 32, 36, the fourth face, looking at the player.
    ASSERT_EQ(b.invaders.size(), 18u);
    const int32_t frames[3] = {28, 32, 36};
    // Invaders are expected row by row, six columns to a row. Index 13, for example, must have
    // body 36 and sit at column 1 of row 2.
    for (size_t i = 0; i < 18; ++i) {
        SCOPED_TRACE(testing::Message() << "invader " << i);
        const RazizorMetal* r = b.invaders[i];
        EXPECT_FALSE(r->bLeavesAtWaveEnd);
        EXPECT_EQ(r->bodyStyle, 2);
        EXPECT_EQ(r->bodyFrame, frames[i / 6]);
        EXPECT_EQ(r->faceStyle, 3);
        EXPECT_EQ(r->lookMode, 2);
        const NavGlueToGrid* glue = WaveTree::command<NavGlueToGrid>(r->navigator.get());
        ASSERT_NE(glue, nullptr);
        EXPECT_EQ(glue->knotX, static_cast<int32_t>(i % 6));
        EXPECT_EQ(glue->knotY, static_cast<int32_t>(i / 6));
        EXPECT_FALSE(glue->bUseLocalCoordinates);
    }
    ASSERT_NE(b.saucer, nullptr);
    EXPECT_FALSE(b.saucer->bLeavesAtWaveEnd);
    EXPECT_EQ(b.saucer->navigator->orientation, 0);
    EXPECT_EQ(b.saucer->navigator->loopMode, 1);
    const NavStatic* waitOut = WaveTree::command<NavStatic>(b.saucer->navigator.get());
    ASSERT_NE(waitOut, nullptr);
    EXPECT_EQ(waitOut->targetPosition.x, -440.0f);
    EXPECT_EQ(waitOut->targetPosition.y, 179.4f);
    EXPECT_EQ(waitOut->duration, 3.0);
    // From -440 to 440 is 880 units, at 100 a second 8.8 s. With the 3 s wait before it, one round
    // of the saucer takes 11.8 s.
    const NavGotoPoint* crossing = WaveTree::command<NavGotoPoint>(b.saucer->navigator.get());
    ASSERT_NE(crossing, nullptr);
    EXPECT_FALSE(crossing->bTimeBased);
    EXPECT_EQ(crossing->speed, 100.0f);
    EXPECT_EQ(crossing->targetPoint.x, 440.0f);
    EXPECT_EQ(crossing->targetPoint.y, 179.4f);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveSpaceZirivezu, BarriersLandLatticeLapsTheZigzagAndSaucerWaitsThenCrosses) {
    WaveHarness wave(97);
    ASSERT_TRUE(wave.build());
    const TributeWave b = findTributeWave(wave.serverController());
    ASSERT_EQ(b.barriers.size(), 4u);
    ASSERT_NE(b.lattice, nullptr);
    ASSERT_NE(b.saucer, nullptr);
    // Seconds after the build: the lattice on the loop (32 units a second
    // from (-50, 120)), the saucer (3 s out at the left, 8.8 s across, out
    // again). The saucer's tolerance grows by two frames of travel per lap
    // (the frames its program takes to start over).
    struct Sample {
        double t;
        float latticeX, latticeY;
        float saucerX, saucerY, saucerTolerance;
    };
    // Times count from the build and must rise, since the frame counter below never goes back. At
    // 13 s the lattice has gone 416 units: 380 bring it to (50, 40) and 36 more down to (50, 4).
    // The saucer is then 1.2 s into its second round and still waiting at -440.
    const Sample samples[] = {
        {1.0, 0.0f, 0.0f, -440.0f, 179.4f, 2.5f},     {5.0, 30.0f, 80.0f, -240.0f, 179.4f, 2.5f},
        {10.0, -10.0f, 40.0f, 260.0f, 179.4f, 2.5f},  {13.0, 50.0f, 4.0f, -440.0f, 179.4f, 2.5f},
        {17.5, -50.0f, 40.0f, -170.0f, 179.4f, 6.5f}, {20.0, -50.0f, 120.0f, 80.0f, 179.4f, 6.5f},
        {25.0, 30.0f, 80.0f, -440.0f, 179.4f, 2.5f},
    };
    int frame = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(testing::Message() << s.t << " s");
        // Adding a half rounds to the nearest frame; plain truncation could stop one frame early
        // when the division falls just under a whole number.
        const int until = static_cast<int>(s.t / GameRig::FRAME + 0.5);
        for (; frame < until; ++frame) {
            WaveHarness::shelterShips(wave.serverController());
            wave.step();
        }
        // Until 4 s the lattice is still blending down from its start, so the zeros in the first
        // row are fillers that are not compared.
        if (s.t >= 4.0) {
            expectTributeAt(b.lattice->navigator->position, s.latticeX, s.latticeY, 1.0f);
        }
        expectTributeAt(b.saucer->navigator->position, s.saucerX, s.saucerY, s.saucerTolerance);
        // The flights take 3 s and the extra tenth absorbs frame rounding. The same places are
        // asked for at every later sample, so this also proves that the barriers stay put up to 25
        // s.
        if (s.t >= 3.1) {
            // Landed: 0.6 and 0.2 half-widths out, half a half-height down.
            const float xs[4] = {-240.0f, -80.0f, 80.0f, 240.0f};
            for (size_t i = 0; i < 4; ++i) expectTributeAt(b.barriers[i]->navigator->position, xs[i], -120.0f, 0.01f);
        }
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveSpaceZirivezu, TheSaucerLeavesAWreckAndTheBarriersVanishTwoSecondsAfterTheLastBlocker) {
    WaveHarness wave(97);
    ASSERT_TRUE(wave.build());
    GameController* gc = wave.serverController();
    const TributeWave b = findTributeWave(gc);
    ASSERT_EQ(b.invaders.size(), 18u);
    ASSERT_NE(b.saucer, nullptr);
    // At 0.02 s a frame this is 4 s, so the saucer is 1 s into its crossing, near x -340 and
    // inside the field's left edge at -400. Shot during its wait outside, it would leave no
    // lasting wreck and the rest of the test would have nothing to look at.
    wave.step(200);
    wave.onServer([&] {
        for (RazizorMetal* r : b.invaders) r->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
        b.saucer->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    wave.step();
    const auto wrecks = WaveTree::childrenOf<UfoSaucerWreck>(gc->getLayer(LAYER_ENEMIES));
    // Fatal on purpose, because wrecks[0] is read right after it.
    ASSERT_EQ(wrecks.size(), 1u);
    EXPECT_TRUE(wrecks[0]->bBlocksWaveEnd);
    // The wreck holds the wave open until it is shot; the barriers stand.
    wave.step(10);
    EXPECT_EQ(WaveTree::childrenOf<Barrier5A3>(gc->getLayer(LAYER_ENEMIES)).size(), 4u);
    wave.onServer([&] { wrecks[0]->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
    // Must follow the last kill directly: the departure frames are counted from this call, and
    // further steps in between would shorten the measured delay.
    const WaveHarness::Departure d = wave.watchDeparture("_a6f0d830");
    ASSERT_GE(d.gone, 0);
    ASSERT_GE(d.ended, 0);
    // The barriers leave together; a lower number would mean that some went before the others.
    EXPECT_EQ(d.fewestStanding, 4);
    EXPECT_GT(d.gone * GameRig::FRAME, 2.0);
    EXPECT_LT(d.gone * GameRig::FRAME, 2.2);
    EXPECT_EQ(gc->state, GC_WAVEEND);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveSpaceZirivezu, EndsOnceEveryInvaderAndTheSaucerAreShotWithoutACleanSweep) {
    WaveHarness wave(97);
    ASSERT_TRUE(wave.build());
    // The barriers leave by themselves at the wave's end, so they add nothing to the kills but
    // must still be gone from both peers' layers below.
    ASSERT_TRUE(wave.killUntilEnd(1000));
    // 18 invaders and the saucer, shot while it waits beyond the left edge:
    // its wreck, made off screen, is gone at once.
    EXPECT_EQ(wave.kills, 19);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
