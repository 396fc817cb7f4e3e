// The portal introduction wave played in the wave harness: two swaying
// 5 x 4 lattices beside a descending, spinning portal that sends 120
// chickens and chicks onto their knots in mirrored pairs, one pass of 40
// at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/GroupSpawner.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavSpin.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Plays wave 11 in the harness in three tests: what the build sets up, when and where the first 40
// birds come out, and how each pass waits for the one before it until the wave ends. Each test
// builds first and then calls findPortal once, while the birds still wait in the portal's reserve.
// The pointers it gathers serve for the rest of the test: a bird keeps its index and only its
// parent changes on release, which is what out() reads. The index encodes pass, column, row and
// lattice, so expected knots, kinds and times follow from it by arithmetic.
struct PortalBuilt {
    HelperGrid* lattices[2] = {};
    GroupSpawner* portal = nullptr;
    // In creation order: pass, column, row, then left and right.
    std::vector<Enemy*> birds;
};

// Works only right after the build, when the enemy layer holds the left lattice, the right lattice
// and the portal in that order. With another number of children it returns an empty result, which
// the callers catch by asserting 120 birds or non-null lattices. A member that is no Enemy stays
// in the list as null, so the indices after it don't shift.
PortalBuilt findPortal(GameController* gc) {
    PortalBuilt b;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    if (top.size() != 3) return b;
    b.lattices[0] = dynamic_cast<HelperGrid*>(top[0]);
    b.lattices[1] = dynamic_cast<HelperGrid*>(top[1]);
    b.portal = dynamic_cast<GroupSpawner*>(top[2]);
    if (b.portal)
        for (OqaBase* m : WaveTree::members(b.portal, b.portal->pReserve.get()))
            b.birds.push_back(dynamic_cast<Enemy*>(m));
    return b;
}

// The bird of pass e, column c, row r for lattice g.
size_t birdIndex(int e, int c, int r, int g) { return static_cast<size_t>(((e * 5 + c) * 4 + r) * 2 + g); }

// Where the first build finds knot (k, r) of the left lattice: x from
// -300 by 50 a column, rows swayed 25 cos(pi v) sideways; rows 150 down to -50.
const float kPortalLeftSway[4] = {25.0f, 12.5f, -12.5f, -25.0f};
const float kPortalRowY[4] = {150.0f, 83.33333f, 16.66667f, -50.0f};
// Body frame expected of the chickens in each pass, eight higher from pass to pass.
const int kPortalFrames[3] = {-4, 4, 12};

// A waiting bird has another parent than the portal, so the parent alone tells whether it was
// released. A null bird counts as not out.
bool out(const OqaBase* bird, const GroupSpawner* portal) { return bird && bird->getParentObject() == portal; }

}  // namespace

// Checks the wave straight after the build, before a frame is stepped by the test, so the flights
// still hold the targets worked out from the lattices' first sway.
TEST(WaveSpawnerIntroduction, BuildsTwoSwayingLatticesAPortalAndOneHundredTwentyBirdsInMirroredPairs) {
    WaveHarness wave(11);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0xa9f48875u);
    EXPECT_FALSE(w->bCleanSweep);
    // Only the lattices and the portal count here; the 120 birds in the reserve do not.
    EXPECT_EQ(wave.countsAfterBuild, (WaveHarness::Counts{{"_65229cc6", 2}, {"_528b366d", 1}}));
    const PortalBuilt b = findPortal(wave.serverController());
    const float latticeX[2] = {-200.0f, 200.0f};
    const float phase[2] = {0.0f, 3.1415927f};
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE(testing::Message() << "lattice " << g);
        const HelperGrid* lattice = b.lattices[g];
        ASSERT_NE(lattice, nullptr);
        EXPECT_EQ(lattice->knotsX, 5);
        EXPECT_EQ(lattice->knotsY, 4);
        EXPECT_EQ(lattice->gridWidth, 200.0f);
        EXPECT_EQ(lattice->gridHeight, 200.0f);
        EXPECT_TRUE(lattice->bColumnMajorHeadings);
        EXPECT_FALSE(lattice->bInvertHeadings);
        EXPECT_TRUE(lattice->postEffectWaveLocal_bEnable);
        EXPECT_FLOAT_EQ(static_cast<float>(lattice->postEffectWaveLocal_timeFactor), 1.5707964f);
        EXPECT_EQ(lattice->postEffectWaveLocal_amplitude, 25.0f);
        // No cycles across the columns and half a cosine down the rows: the knots of one row shift
        // together, the top row by +25 and the bottom row by -25 in the left lattice, as in
        // kPortalLeftSway.
        EXPECT_EQ(lattice->postEffectWaveLocal_cycles1, 0.0f);
        EXPECT_FLOAT_EQ(lattice->postEffectWaveLocal_cycles2, 3.1415927f);
        // Intensity 1 in x and 0 in y at each corner keeps the sway purely sideways, which is why
        // kPortalRowY needs no sway term.
        for (const MeshSkin::Pair& p :
             {lattice->postEffectWaveLocal_intensityTL, lattice->postEffectWaveLocal_intensityTR,
              lattice->postEffectWaveLocal_intensityBL, lattice->postEffectWaveLocal_intensityBR}) {
            EXPECT_EQ(p.x, 1.0f);
            EXPECT_EQ(p.y, 0.0f);
        }
        // The two lattices' phases half a sway apart, both advancing alike.
        const float ahead = std::remainder(lattice->postEffectWaveLocal_phase - b.lattices[0]->postEffectWaveLocal_phase,
                                           6.2831855f);
        // The remainder folds the difference into -pi to pi, where half a turn can come out with
        // either sign, hence the fabs.
        EXPECT_NEAR(std::fabs(ahead), phase[g], 1e-4f);
        const Navigator* nav = lattice->navigator.get();
        EXPECT_EQ(nav->position.x, latticeX[g]);
        EXPECT_EQ(nav->position.y, 50.0f);
        // With no command queued the lattice itself stays put, and only the sway moves its knots.
        EXPECT_EQ(nav->firstChild, nullptr);
    }
    ASSERT_NE(b.portal, nullptr);
    // Four batches of two make a burst of four mirrored pairs, 0.1 s apart, with 0.6 s before the
    // next burst.
    EXPECT_EQ(b.portal->batchesPerCycle, 4);
    EXPECT_EQ(b.portal->batchCount, 2);
    EXPECT_EQ(b.portal->pauseDelay, 0.6);
    EXPECT_EQ(b.portal->separationDelay, 0.1);
    // These two settings make the passes: at 40 birds out the portal stops, and it resumes only
    // when none of them is left.
    EXPECT_EQ(b.portal->resumeThreshold, 0);
    EXPECT_EQ(b.portal->maxActive, 40);
    // Nobody shoots the portal in these tests, so the wave can end only if it goes by itself.
    EXPECT_TRUE(b.portal->bLeavesAtWaveEnd);
    const NavGotoBezier* descent = WaveTree::command<NavGotoBezier>(b.portal->navigator.get());
    ASSERT_NE(descent, nullptr);
    EXPECT_TRUE(descent->bTimeBased);
    // A time-based speed of 0.25 covers the path in 1 / 0.25 = 4 s, so the portal arrives just as
    // the first pair is due.
    EXPECT_EQ(descent->speed, 0.25f);
    ASSERT_EQ(descent->path.getSegmentCount(), 1);
    // Each row holds a knot's x and y, then its control's x and y.
    const float descentKnots[2][4] = {{0, 276, 0, -300}, {0, 0, 0, -1}};
    for (int i = 0; i < 2; ++i) {
        Vector at, control;
        descent->path.getKnot(i, &at, &control);
        EXPECT_EQ(at.x, descentKnots[i][0]);
        EXPECT_EQ(at.y, descentKnots[i][1]);
        EXPECT_EQ(control.x, descentKnots[i][2]);
        EXPECT_EQ(control.y, descentKnots[i][3]);
    }
    const NavSpin* spin = WaveTree::command<NavSpin>(b.portal->navigator.get());
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->turnRate, 1.0f);
    EXPECT_EQ(spin->influenceInterpolation, 1);
    EXPECT_EQ(spin->influenceRate, 0.5f);

    ASSERT_EQ(b.birds.size(), 120u);
    int chickens = 0, chicks = 0;
    for (int e = 0; e < 3; ++e)
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 4; ++r)
                for (int g = 0; g < 2; ++g) {
                    SCOPED_TRACE(testing::Message() << "pass " << e << " column " << c << " row " << r << " lattice "
                                                    << g);
                    Enemy* bird = b.birds[birdIndex(e, c, r, g)];
                    ASSERT_NE(bird, nullptr);
                    EXPECT_FALSE(out(bird, b.portal));
                    // A checkerboard: of a lattice's 20 knots 10 take chickens and 10 take chicks,
                    // which over two lattices and three passes gives 60 of each. The test uses c
                    // and not the mirrored k, so both birds of a pair are of one kind.
                    if ((r + c) % 2 == 0) {
                        const auto* chicken = dynamic_cast<const Razizor*>(bird);
                        ASSERT_NE(chicken, nullptr);
                        EXPECT_EQ(chicken->getRuntimeClass()->classID, 0x1fba92f5u);
                        EXPECT_EQ(chicken->bodyStyle, 0);
                        EXPECT_EQ(chicken->bodyFrame, kPortalFrames[e]);
                        EXPECT_EQ(chicken->lookMode, 1);
                        ++chickens;
                    } else {
                        EXPECT_EQ(bird->getRuntimeClass()->classID, 0x04f73d02u);
                        ++chicks;
                    }
                    // The right lattice fills from its far column inwards to mirror the left one,
                    // and its sway has the opposite sign. For c = 0, r = 0 the left knot is at
                    // -300 + 25 = -275 and the right one, k = 4, at 100 + 200 - 25 = 275.
                    const int k = g == 0 ? c : 4 - c;
                    const float tx = g == 0 ? -300.0f + 50.0f * float(k) + kPortalLeftSway[r]
                                            : 100.0f + 50.0f * float(k) - kPortalLeftSway[r];
                    const NavGotoBezier* flyOut = WaveTree::command<NavGotoBezier>(bird->navigator.get());
                    ASSERT_NE(flyOut, nullptr);
                    EXPECT_TRUE(flyOut->bTimeBased);
                    EXPECT_EQ(flyOut->speed, 1.0f);
                    EXPECT_EQ(flyOut->duration, 0.5);
                    ASSERT_EQ(flyOut->path.getSegmentCount(), 1);
                    Vector at, control;
                    flyOut->path.getKnot(0, &at, &control);
                    EXPECT_EQ(at.x, 0.0f);
                    EXPECT_EQ(at.y, 0.0f);
                    // 100 units out towards the knot.
                    const float d = std::hypot(tx, kPortalRowY[r]);
                    EXPECT_NEAR(control.x, 100.0f * tx / d, 1e-3f);
                    EXPECT_NEAR(control.y, 100.0f * kPortalRowY[r] / d, 1e-3f);
                    flyOut->path.getKnot(1, &at, &control);
                    EXPECT_NEAR(at.x, tx, 1e-3f);
                    EXPECT_NEAR(at.y, kPortalRowY[r], 1e-3f);
                    EXPECT_EQ(control.x, 0.0f);
                    EXPECT_EQ(control.y, 100.0f);
                    const NavGlueToGrid* glue = WaveTree::command<NavGlueToGrid>(bird->navigator.get());
                    ASSERT_NE(glue, nullptr);
                    EXPECT_EQ(glue->pGrid.get(), b.lattices[g]);
                    EXPECT_EQ(glue->knotX, k);
                    EXPECT_EQ(glue->knotY, r);
                    EXPECT_FALSE(glue->bUseLocalCoordinates);
                    EXPECT_EQ(glue->influenceInterpolation, 2);
                    EXPECT_EQ(glue->influenceRate, 2.0f);
                    // The fly-out first, then the glue.
                    const std::vector<OqaBase*> queued = WaveTree::children(bird->navigator.get());
                    // Exactly two commands, so nothing else can run between the flight and the
                    // glue or after them.
                    ASSERT_EQ(queued.size(), 2u);
                    EXPECT_EQ(queued[0], flyOut);
                    EXPECT_EQ(queued[1], glue);
                }
    EXPECT_EQ(chickens, 60);
    EXPECT_EQ(chicks, 60);
    // The first pair's ends and the first arm, worked by hand.
    Vector at, control;
    // Bird 0 aims at (-275, 150), which is 313.25 away, so its arm is 100 * -275 / 313.25 = -87.79
    // across and 100 * 150 / 313.25 = 47.89 up.
    WaveTree::command<NavGotoBezier>(b.birds[0]->navigator.get())->path.getKnot(0, &at, &control);
    EXPECT_NEAR(control.x, -87.7896f, 1e-3f);
    EXPECT_NEAR(control.y, 47.8852f, 1e-3f);
    WaveTree::command<NavGotoBezier>(b.birds[1]->navigator.get())->path.getKnot(1, &at, &control);
    EXPECT_NEAR(at.x, 275.0f, 1e-3f);
    EXPECT_NEAR(at.y, 150.0f, 1e-3f);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Steps the wave while noting the first frame in which each bird's parent is the portal, then
// compares the gaps between pairs with the burst settings and the final places with the live
// knots.
TEST(WaveSpawnerIntroduction, FirstPairAtFourSecondsFromTheCentreThenPairsInBurstsOntoTheirKnots) {
    WaveHarness wave(11);
    ASSERT_TRUE(wave.build());
    const PortalBuilt b = findPortal(wave.serverController());
    ASSERT_EQ(b.birds.size(), 120u);
    // Release frame of each bird of pass 1, counted from the build.
    std::vector<int> released(40, -1);
    std::vector<Vector> firstPlace(40);
    // 500 frames are 10 s. The 19 gaps add up to 4 * 0.6 + 15 * 0.1 = 3.9 s, so the last pair is
    // due at 7.9 s, or under 8.3 s with a frame lost at each gap, which leaves it time to reach
    // its knots before the checks below.
    for (int frame = 0; frame < 500; ++frame) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
        for (size_t i = 0; i < 40; ++i)
            if (released[i] < 0 && out(b.birds[i], b.portal)) {
                released[i] = frame;
                // The start the portal gave it.
                const auto* start = dynamic_cast<const NavStatic*>(b.birds[i]->navigator->previousCommand.get());
                // Read in the release frame, because previousCommand changes as the bird works
                // through its queue. Without a start command the place becomes 999, which fails
                // the checks against 0 below.
                if (start) firstPlace[i] = start->targetPosition;
                else firstPlace[i] = Vector(999.0f, 999.0f, 0.0f);
            }
    }
    // Chickens for (0, 0) left and (4, 0) right at 4.0 s, then chicks for row 1.
    ASSERT_GE(released[0], 0);
    // Frames count from 0 and the release is seen after the step, so frame 199 means 200 * 0.02 =
    // 4.0 s.
    EXPECT_NEAR((released[0] + 1) * GameRig::FRAME, 4.0, 0.021);
    EXPECT_EQ(released[1], released[0]);
    EXPECT_NE(dynamic_cast<Razizor*>(b.birds[0]), nullptr);
    EXPECT_NE(dynamic_cast<Razizor*>(b.birds[1]), nullptr);
    EXPECT_EQ(WaveTree::command<NavGlueToGrid>(b.birds[0]->navigator.get())->knotX, 0);
    EXPECT_EQ(WaveTree::command<NavGlueToGrid>(b.birds[1]->navigator.get())->knotX, 4);
    EXPECT_EQ(WaveTree::command<NavGlueToGrid>(b.birds[2]->navigator.get())->knotY, 1);
    EXPECT_NE(dynamic_cast<Chick*>(b.birds[2]), nullptr);
    EXPECT_NE(dynamic_cast<Chick*>(b.birds[3]), nullptr);
    // Pairs 0.1 s apart within a burst of four, 0.6 s between bursts, each
    // wait rounded up to whole 20 ms frames.
    for (int p = 0; p < 20; ++p) {
        SCOPED_TRACE(testing::Message() << "pair " << p);
        ASSERT_GE(released[static_cast<size_t>(2 * p)], 0);
        EXPECT_EQ(released[static_cast<size_t>(2 * p + 1)], released[static_cast<size_t>(2 * p)]);
        if (p > 0) {
            // Pairs 4, 8, 12 and 16 open a new burst and so wait out the long pause.
            const double wait = p % 4 == 0 ? 0.6 : 0.1;
            // One bird stands for its pair, as both leave in the same frame: the gap of pair 4 is
            // released[8] - released[6].
            const double gap = (released[static_cast<size_t>(2 * p)] - released[static_cast<size_t>(2 * p - 2)]) *
                               GameRig::FRAME;
            EXPECT_GE(gap, wait - 1e-9);
            // A wait of 0.1 s is five frames, so 0.10 or 0.12 s passes; the 1e-9 absorbs rounding
            // in the product.
            EXPECT_LE(gap, wait + 0.02 + 1e-9);
        }
        // Out at the portal, which reached the centre at 4 s.
        for (int m = 0; m < 2; ++m) {
            const Vector at = firstPlace[static_cast<size_t>(2 * p + m)];
            EXPECT_NEAR(at.x, 0.0f, 1.0f);
            EXPECT_NEAR(at.y, 0.0f, 1.0f);
        }
    }
    // Every bird of pass 1 on its live knot, the two lattices mirrored.
    for (size_t i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const NavGlueToGrid* glue = WaveTree::command<NavGlueToGrid>(b.birds[i]->navigator.get());
        ASSERT_NE(glue, nullptr);
        HelperGrid* lattice = glue->pGrid.get();
        // The knot is asked for anew because the lattice has swayed since the build; the end of
        // the fly-out path would no longer match.
        const Vector knot = lattice->getKnotPosition(glue->knotX, glue->knotY, nullptr, false);
        EXPECT_NEAR(b.birds[i]->navigator->position.x, knot.x, 1.0f);
        EXPECT_NEAR(b.birds[i]->navigator->position.y, knot.y, 1.0f);
        // Odd indices are right-hand birds and i - 1 is the left partner. Their x values stay
        // opposite only because the lattices sway half a turn apart.
        if (i % 2 == 1) {
            EXPECT_NEAR(b.birds[i]->navigator->position.x, -b.birds[i - 1]->navigator->position.x, 0.5f);
            EXPECT_NEAR(b.birds[i]->navigator->position.y, b.birds[i - 1]->navigator->position.y, 0.5f);
        }
    }
    // Pass 2 waits.
    for (size_t i = 40; i < 120; ++i) EXPECT_FALSE(out(b.birds[i], b.portal)) << i;
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// For each pass, lets the whole pass out, shoots all but its last bird, shows that the portal
// holds back, then shoots the survivor and times the next pair.
TEST(WaveSpawnerIntroduction, NoBirdOfTheNextPassWhileOneOfTheLastLivesThenThreePassesAndTheEnd) {
    WaveHarness wave(11);
    ASSERT_TRUE(wave.build());
    const PortalBuilt b = findPortal(wave.serverController());
    ASSERT_EQ(b.birds.size(), 120u);
    GameController* gc = wave.serverController();
    auto step = [&] {
        WaveHarness::shelterShips(gc);
        wave.step();
    };
    auto kill = [&](Enemy* bird) {
        wave.onServer([&] { bird->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
    };
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        const size_t first = static_cast<size_t>(40 * pass), last = first + 39;
        // The pass's last pair out.
        int frames = 0;
        while (!out(b.birds[last], b.portal) && frames++ < 600) step();
        // The loop gives up after 600 frames (12 s), so a portal that stops releasing fails here
        // and does not hang the test.
        ASSERT_TRUE(out(b.birds[last], b.portal));
        // Every other bird of the pass shot while the last one is still
        // flying out (its glue not begun).
        EXPECT_EQ(WaveTree::childrenOf<NavGlueToGrid>(b.birds[last]->navigator.get()).size(), 1u);
        for (size_t i = first; i < last; ++i) kill(b.birds[i]);
        // There is no pass after the third: last + 1 would be 120, one past the end of birds. Its
        // survivor is left for killUntilEnd.
        if (pass == 2) break;
        // 3 s with one bird of the pass alive: nothing of the next.
        for (int i = 0; i < 150; ++i) {
            step();
            // Covers the 40 birds of the next pass, for pass 0 the indices 40 to 79.
            for (size_t j = last + 1; j < last + 41; ++j) ASSERT_FALSE(out(b.birds[j], b.portal)) << j;
        }
        EXPECT_EQ(b.portal->state, 2);
        // Its last bird shot: the next pair after the pause of 0.6 s.
        kill(b.birds[last]);
        int waited = 0;
        while (!out(b.birds[last + 1], b.portal) && waited < 100) {
            step();
            ++waited;
        }
        // A frame for the shot bird to go, then the pause.
        EXPECT_GE(waited * GameRig::FRAME, 0.6 - 1e-9);
        // Between 30 and 34 frames of 20 ms.
        EXPECT_LE(waited * GameRig::FRAME, 0.68 + 1e-9);
        // The peers agree on what is out and waiting.
        EXPECT_TRUE(wave.inLockStep(false, false));
        // last + 1 is the left bird of the new pair and last + 2 its right partner, released in
        // the same frame. The cast below relies on column 0, row 0 being a chicken.
        EXPECT_TRUE(out(b.birds[last + 2], b.portal));
        // Its chickens in the next body frame.
        EXPECT_EQ(static_cast<const Razizor*>(b.birds[last + 1])->bodyFrame, kPortalFrames[pass + 1]);
    }
    // The rest shot from the server as it appears; the portal leaves.
    ASSERT_TRUE(wave.killUntilEnd(3000));
    // Only bird 119 was still alive when the loop broke off, so the harness has a single kill to
    // make.
    EXPECT_EQ(wave.kills, 1);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_GE(wave.treeChecks, 2);
    // The lattices must be gone too, not just the birds and the portal.
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
}
