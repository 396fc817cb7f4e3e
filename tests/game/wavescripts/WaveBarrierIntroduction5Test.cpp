// The barrier introduction at index 2: two rows of eight barriers drop onto
// two looping conveyors running opposite ways; sixteen chickens fly into a
// 4 x 4 lattice swaying sideways above them. Only the chickens hold the
// wave open; the barriers vanish more than 2 s after the last one.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezier.h"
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

// Collects the wave's two halves, the barriers with their conveyors and the chickens with their
// lattice, as pointers into one controller's tree. barriers[k] lists the members of
// barrierRows[k], which rides paths[k], and chickens[r] lists those of chickenRows[r]. The tests
// index these lists side by side, and compare a member's parent with its row to see whether it has
// been released.
struct ConveyorBuilt {
    std::vector<HelperBezierPath*> paths;
    std::vector<GroupDelay*> barrierRows;
    // Per row, its eight barriers in order.
    std::vector<std::vector<Barrier5A1*>> barriers;
    HelperGrid* lattice = nullptr;
    std::vector<GroupDelay*> chickenRows;
    std::vector<std::vector<Razizor*>> chickens;
};

// Relies on the order of the enemy layer's children right after the build: two barrier rows, the
// lattice, then four chicken rows. When the layer looks different it returns what it has found so
// far, so callers must check the sizes before they index anything.
ConveyorBuilt findConveyors(GameController* gc) {
    ConveyorBuilt b;
    b.paths = WaveTree::childrenOf<HelperBezierPath>(gc->getLayer(LAYER_WAVE_HELPERS));
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    // 2 barrier rows + 1 lattice + 4 chicken rows = 7.
    if (top.size() != 7) return b;
    for (size_t i = 0; i < top.size(); ++i) {
        if (i == 2) {
            b.lattice = dynamic_cast<HelperGrid*>(top[i]);
            continue;
        }
        auto* group = dynamic_cast<GroupDelay*>(top[i]);
        if (!group) return b;
        (i < 2 ? b.barrierRows : b.chickenRows).push_back(group);
        // The member list is opened together with its row, so both keep the same index even if the
        // row turns out to be empty.
        if (i < 2)
            b.barriers.emplace_back();
        else
            b.chickens.emplace_back();
        // Takes in the reserve as well, since most members are not released yet. A member of the
        // wrong class is stored as null instead of being dropped, which keeps the later ones at
        // their places and lets the build test name the bad one.
        for (OqaBase* m : WaveTree::members(group, group->pReserve.get())) {
            if (i < 2)
                b.barriers.back().push_back(dynamic_cast<Barrier5A1*>(m));
            else
                b.chickens.back().push_back(dynamic_cast<Razizor*>(m));
        }
    }
    return b;
}

// Points may be off by 0.001 because some are computed, while the control arms must match exactly.
void expectKnot(const BezierPath& path, int32_t i, Vector point, Vector control) {
    Vector p, c;
    path.getKnot(i, &p, &c);
    EXPECT_NEAR(p.x, point.x, 0.001f) << "knot " << i;
    EXPECT_NEAR(p.y, point.y, 0.001f) << "knot " << i;
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_EQ(c.x, control.x) << "knot " << i;
    EXPECT_EQ(c.y, control.y) << "knot " << i;
}

}  // namespace

TEST(WaveBarrierIntroduction5, BuildsTwoConveyorRowsOfBarriersAndALatticeOfSixteenChickens) {
    WaveHarness wave(2);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0xb14ca1d1u);
    EXPECT_FALSE(w->bCleanSweep);
    EXPECT_EQ(w->zoom, 1.0f);
    const ConveyorBuilt b = findConveyors(wave.serverController());
    // These size checks come before any indexing because findConveyors can return half filled.
    ASSERT_EQ(b.paths.size(), 2u);
    ASSERT_EQ(b.barrierRows.size(), 2u);
    ASSERT_NE(b.lattice, nullptr);
    ASSERT_EQ(b.chickenRows.size(), 4u);
    // Row 0 right to left at 50, row 1 left to right at 14; lap in 32 s.
    const struct {
        // The two rows are mirror images in x: start point, arm and heading offset all change
        // sign, which makes the conveyors run opposite ways.
        float headingOffset, x0, y, armX;
    } rows[2] = {{HALF_PI, 440.0f, 50.0f, -200.0f}, {-HALF_PI, -440.0f, 14.0f, 200.0f}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(testing::Message() << "barrier row " << k);
        const HelperBezierPath* path = b.paths[static_cast<size_t>(k)];
        EXPECT_EQ(path->style, 0);
        // 0.03125 is 1 / 32 of the path per second.
        EXPECT_EQ(path->phaseRate, 0.03125f);
        EXPECT_EQ(path->headingOffset, rows[k].headingOffset);
        EXPECT_TRUE(path->bLooping);
        ASSERT_EQ(path->path.getSegmentCount(), 1);
        expectKnot(path->path, 0, {rows[k].x0, rows[k].y, 0}, {rows[k].armX, -100, 0});
        expectKnot(path->path, 1, {-rows[k].x0, rows[k].y, 0}, {rows[k].armX, 100, 0});
        const GroupDelay* group = b.barrierRows[static_cast<size_t>(k)];
        EXPECT_EQ(group->batchCount, 1);
        EXPECT_FALSE(group->bForceSpawnIfEmpty);
        // With equal limits the gap is a fixed 0.1 s, so the eighth barrier leaves 0.7 s after the
        // first.
        EXPECT_EQ(group->separationDelayMin, 0.1);
        EXPECT_EQ(group->separationDelayMax, 0.1);
        ASSERT_EQ(b.barriers[static_cast<size_t>(k)].size(), 8u);
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(testing::Message() << "barrier " << i);
            Barrier5A1* barrier = b.barriers[static_cast<size_t>(k)][static_cast<size_t>(i)];
            ASSERT_NE(barrier, nullptr);
            EXPECT_EQ(barrier->hitPoints, 500);
            // These two flags together give the ending that the last test plays: barriers do not
            // hold the wave open, and they go away by themselves once it is over.
            EXPECT_TRUE(barrier->bLeavesAtWaveEnd);
            EXPECT_FALSE(barrier->bBlocksWaveEnd);
            EXPECT_FALSE(barrier->bCountedInStatistics);
            EXPECT_FALSE(barrier->bAnchored);
            EXPECT_EQ(barrier->bendAngle, 0.0f);
            EXPECT_EQ(barrier->angleOffset, 0.0f);
            EXPECT_EQ(barrier->scale.x, 1.0f);
            const NavGotoBezier* drop = WaveTree::command<NavGotoBezier>(barrier->navigator.get());
            ASSERT_NE(drop, nullptr);
            EXPECT_TRUE(drop->bTimeBased);
            // At a third of the curve per second the whole flight would take 3 s, but the command
            // lasts 2 s. The ride takes over for the last second and draws the barrier onto the
            // conveyor before the drop has reached its end.
            EXPECT_EQ(drop->speed, 1.0f / 3.0f);
            EXPECT_EQ(drop->duration, 2.0);
            ASSERT_EQ(drop->path.getSegmentCount(), 1);
            expectKnot(drop->path, 0, {k == 0 ? -200.0f : 200.0f, 276, 0}, {0, -100, 0});
            // Mirrors the landing points: in row 0 barrier 0 aims at x 400 and barrier 7 at -300,
            // in row 1 at -400 and 300.
            const float s = k == 0 ? -1.0f : 1.0f;
            expectKnot(drop->path, 1, {s * (100.0f * static_cast<float>(i) - 400.0f), k == 0 ? 0.0f : -36.0f, 0},
                       {0, -100, 0});
            const NavPathPosition* ride = WaveTree::command<NavPathPosition>(barrier->navigator.get());
            ASSERT_NE(ride, nullptr);
            EXPECT_EQ(ride->pPath.get(), path);
            // Eight steps of 0.125 share the loop evenly, from 0 for the first barrier to 0.875
            // for the last. Adding or removing a barrier would need another step to keep the gaps
            // equal.
            EXPECT_EQ(ride->fraction, 0.125f * static_cast<float>(i));
            EXPECT_EQ(ride->influenceInterpolation, 2);
            // A rate of 1 per second means the ride has full hold of the barrier 1 s after it
            // starts.
            EXPECT_EQ(ride->influenceRate, 1.0f);
        }
    }
    // The lattice: 4 x 4, 250 x 150 at (0, 120), swaying 25 sideways every 4 s.
    const HelperGrid* lattice = b.lattice;
    EXPECT_EQ(lattice->knotsX, 4);
    EXPECT_EQ(lattice->knotsY, 4);
    EXPECT_EQ(lattice->gridWidth, 250.0f);
    EXPECT_EQ(lattice->gridHeight, 150.0f);
    EXPECT_TRUE(lattice->bColumnMajorHeadings);
    EXPECT_FALSE(lattice->bInvertHeadings);
    EXPECT_TRUE(lattice->postEffectWaveLocal_bEnable);
    // Half pi per second goes through a full turn of 2 pi in 4 s.
    EXPECT_EQ(lattice->postEffectWaveLocal_timeFactor, static_cast<double>(HALF_PI));
    EXPECT_EQ(lattice->postEffectWaveLocal_amplitude, 25.0f);
    EXPECT_EQ(lattice->postEffectWaveLocal_cycles1, PI);
    EXPECT_EQ(lattice->postEffectWaveLocal_cycles2, PI);
    // With x at 1 and y at 0 in both corners the sway is purely sideways. That is why a knot's y
    // can be checked tightly below while its x needs room.
    EXPECT_EQ(lattice->postEffectWaveLocal_intensityTL.x, 1.0f);
    EXPECT_EQ(lattice->postEffectWaveLocal_intensityTL.y, 0.0f);
    EXPECT_EQ(lattice->postEffectWaveLocal_intensityBR.x, 1.0f);
    EXPECT_EQ(lattice->postEffectWaveLocal_intensityBR.y, 0.0f);
    const auto* jump = WaveTree::command<NavStatic>(lattice->navigator.get());
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->targetPosition.x, 0.0f);
    EXPECT_EQ(jump->targetPosition.y, 120.0f);
    // Chicken rows: start, arrival arm, knot columns in order, body frame.
    const struct {
        // Birds that start on the left fill the columns from the right, and the other way round.
        // The first bird of row 0, from x -360, goes to column 3, so the birds behind it need not
        // pass one already in place.
        float startX, armX;
        int32_t columns[4];
        int32_t frame;
    } chickenRows[4] = {{-360, 100, {3, 2, 1, 0}, 32},
                        {360, -100, {0, 1, 2, 3}, 34},
                        {-200, 100, {3, 2, 1, 0}, 36},
                        {200, -100, {0, 1, 2, 3}, 38}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(testing::Message() << "chicken row " << r);
        const GroupDelay* group = b.chickenRows[static_cast<size_t>(r)];
        // One frame of the wait gone by the end of the build.
        EXPECT_NEAR(group->timeToNextBatch, 2.4, 0.021);
        EXPECT_EQ(group->separationDelayMin, 0.1);
        EXPECT_EQ(group->separationDelayMax, 0.1);
        ASSERT_EQ(b.chickens[static_cast<size_t>(r)].size(), 4u);
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(testing::Message() << "chicken " << c);
            const Razizor* bird = b.chickens[static_cast<size_t>(r)][static_cast<size_t>(c)];
            ASSERT_NE(bird, nullptr);
            EXPECT_EQ(bird->bodyStyle, 0);
            EXPECT_EQ(bird->bodyFrame, chickenRows[r].frame);
            EXPECT_EQ(bird->lookMode, 2);
            const NavGotoBezier* flight = WaveTree::command<NavGotoBezier>(bird->navigator.get());
            ASSERT_NE(flight, nullptr);
            EXPECT_TRUE(flight->bTimeBased);
            EXPECT_EQ(flight->speed, 0.5f);
            // The flight is cut short like the barriers' drop: at 0.5 per second it would last 2
            // s, and the lattice takes over after 1.5 s.
            EXPECT_EQ(flight->duration, 1.5);
            expectKnot(flight->path, 0, {chickenRows[r].startX, 276, 0}, {0, -100, 0});
            const int32_t column = chickenRows[r].columns[c];
            // The knot at rest: columns 250/3 apart from -125, rows 50 apart
            // from 75 down, about the lattice's place (0, 120); the sway
            // moves it at most 25 sideways.
            Vector p, arm;
            flight->path.getKnot(1, &p, &arm);
            // Column 3 rests at -125 + 250 = 125. The margin is the sway's 25 plus a little for
            // rounding, because the knot was read at some unknown point of the sway.
            EXPECT_NEAR(p.x, -125.0f + 250.0f / 3.0f * static_cast<float>(column), 25.01f);
            // The top row is at 120 + 75 = 195 and the bottom one at 195 - 150 = 45.
            EXPECT_NEAR(p.y, 195.0f - 50.0f * static_cast<float>(r), 0.001f);
            EXPECT_EQ(arm.x, chickenRows[r].armX);
            EXPECT_EQ(arm.y, 0.0f);
            const NavGlueToGrid* hold = WaveTree::command<NavGlueToGrid>(bird->navigator.get());
            ASSERT_NE(hold, nullptr);
            EXPECT_EQ(hold->pGrid.get(), lattice);
            EXPECT_EQ(hold->knotX, column);
            EXPECT_EQ(hold->knotY, r);
            EXPECT_FALSE(hold->bUseLocalCoordinates);
            EXPECT_EQ(hold->influenceInterpolation, 2);
            // At 2 per second the hold is complete after 0.5 s, just when the uncut flight would
            // have ended: 1.5 + 0.5 = 2 s.
            EXPECT_EQ(hold->influenceRate, 2.0f);
        }
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveBarrierIntroduction5, BarriersReachTheirConveyorTwoSecondsAfterReleaseAndChickensFollowFromTwoPointFour) {
    WaveHarness wave(2);
    ASSERT_TRUE(wave.build());
    const ConveyorBuilt b = findConveyors(wave.serverController());
    ASSERT_EQ(b.barriers.size(), 2u);
    ASSERT_EQ(b.chickens.size(), 4u);
    // Frame numbers of the first sighting, with -1 for not seen yet. The checks after the loop
    // fail on a -1 before any time is computed from it.
    std::vector<std::vector<int>> out(2, std::vector<int>(8, -1)), onConveyor(2, std::vector<int>(8, -1));
    std::vector<std::vector<int>> chickenOut(4, std::vector<int>(4, -1));
    const int firstFrame = 0;
    // 4 s: every barrier released by 0.7 s is fully on its conveyor by 3.7 s.
    for (int frame = firstFrame; frame < 200; ++frame) {
        for (size_t k = 0; k < 2; ++k)
            for (size_t i = 0; i < 8; ++i) {
                const Barrier5A1* barrier = b.barriers[k][i];
                // A barrier still in reserve has another parent, so the first frame with the row
                // as parent is its release. Looking before stepping lets frame 0 stand for the
                // state the build left behind.
                if (out[k][i] < 0 && barrier->getParentObject() == b.barrierRows[k]) out[k][i] = frame;
                // The ride being the current command marks the end of the drop, not the arrival on
                // the path, which is up to 1 s later.
                if (onConveyor[k][i] < 0 &&
                    dynamic_cast<const NavPathPosition*>(barrier->navigator->currentCommand.get()))
                    onConveyor[k][i] = frame;
            }
        for (size_t r = 0; r < 4; ++r)
            for (size_t c = 0; c < 4; ++c)
                if (chickenOut[r][c] < 0 && b.chickens[r][c]->getParentObject() == b.chickenRows[r])
                    chickenOut[r][c] = frame;
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
    for (size_t k = 0; k < 2; ++k)
        for (size_t i = 0; i < 8; ++i) {
            SCOPED_TRACE(testing::Message() << "row " << k << " barrier " << i);
            ASSERT_GE(out[k][i], 0);
            ASSERT_GE(onConveyor[k][i], 0);
            // A release can only happen on a frame, so each gap may run up to one frame late and
            // the delays add up. The margin grows with them: 0.021 s for barrier 0, 0.168 s for
            // barrier 7.
            EXPECT_NEAR(out[k][i] * GameRig::FRAME, 0.1 * static_cast<double>(i), 0.021 * (1 + static_cast<double>(i)));
            EXPECT_NEAR((onConveyor[k][i] - out[k][i]) * GameRig::FRAME, 2.0, 0.021);
            // An eighth of the conveyor apart, wherever it has moved to.
            const Barrier5A1* barrier = b.barriers[k][i];
            // The path is asked for the place because it has moved on: 4 s at 1 / 32 per second is
            // an eighth of a lap. The comparison must come after the last step, with path and
            // barrier at the same moment.
            const Vector at = b.paths[k]->evaluateAt(0.125f * static_cast<float>(i), nullptr);
            EXPECT_NEAR(barrier->navigator->position.x, at.x, 0.01f);
            EXPECT_NEAR(barrier->navigator->position.y, at.y, 0.01f);
        }
    for (size_t r = 0; r < 4; ++r)
        for (size_t c = 0; c < 4; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " chicken " << c);
            ASSERT_GE(chickenOut[r][c], 0);
            // One frame more margin than the barriers get, for the initial wait of 2.4 s. Chicken
            // 3 is due at 2.7 s, give or take 0.105 s.
            EXPECT_NEAR(chickenOut[r][c] * GameRig::FRAME, 2.4 + 0.1 * static_cast<double>(c),
                        0.021 * (2 + static_cast<double>(c)));
            // The rows in step.
            EXPECT_EQ(chickenOut[r][c], chickenOut[0][c]);
        }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveBarrierIntroduction5, BarriersOutlastTheLastChickenByMoreThanTwoSecondsThenVanishWithoutPointsAndTheWaveEnds) {
    WaveHarness wave(2);
    ASSERT_TRUE(wave.build());
    GameController* gc = wave.serverController();
    const ConveyorBuilt b = findConveyors(gc);
    ASSERT_EQ(b.chickens.size(), 4u);
    // Until every chicken is out, then all sixteen shot at once.
    for (int i = 0; i < 200 && b.chickens[0][3]->getParentObject() != b.chickenRows[0]; ++i) {
        WaveHarness::shelterShips(gc);
        wave.step();
    }
    // The shots are fired within one server call, with no step between them, so the wait for the
    // barriers has a single starting point.
    wave.onServer([&] {
        for (const auto& row : b.chickens)
            for (Razizor* bird : row) bird->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    // Read after the kills have paid and before the barriers go, so any points given for the
    // barriers would show as a difference at the end.
    const int32_t scoreAfterKills = wave.serverScore();
    const WaveHarness::Departure d = wave.watchDeparture("_a6f0d82e");
    // A negative value means the event was not seen. Without this check a missing departure would
    // go on into the time comparisons.
    ASSERT_GE(d.gone, 0);
    ASSERT_GE(d.ended, 0);
    // All sixteen stand until they vanish together, more than 2 s on.
    EXPECT_EQ(d.fewestStanding, 16);
    // Frames are turned into seconds here. The lower limit is the rule under test, and the upper
    // one of 2.2 s catches barriers that linger.
    EXPECT_GT(d.gone * GameRig::FRAME, 2.0);
    EXPECT_LT(d.gone * GameRig::FRAME, 2.2);
    // The wave may end in the same frame in which the barriers vanish, but not earlier.
    EXPECT_GE(d.ended, d.gone);
    EXPECT_EQ(gc->state, GC_WAVEEND);
    EXPECT_EQ(wave.serverScore(), scoreAfterKills);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
