// The marching U at index 60: two queues of short columns, six out at a
// time, march down the arms of a U to a head place beside the centre, each
// column with a barrier at its lower end; chicks first, then chickens, then
// shells with pilots. After 10 s a bomb sinks into the lower middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavPathQueue.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Builds wave 60 in the harness and checks it in three ways: its structure straight after the
// build, its movement over 1150 steps with nothing shot, and its ending when first the birds and
// then the barriers are shot. Each test calls findMarchingU once after the build and reads the raw
// pointers it collects as the wave plays. Columns are addressed by side and then by index, side 0
// being the arm on negative x, and one table gives the expected make-up for both sides. The
// pointers own nothing, so they hold only while their objects stay in the wave.
struct MarchingUBuilt {
    std::vector<HelperBezierPath*> arms;
    std::vector<GroupFirstN*> queues;
    // Per side, its columns; per column, its members.
    std::vector<std::vector<EnemyGroup*>> columns;
    // Runs parallel to columns: members[side][c] lists what columns[side][c] held when the wave
    // was searched. It is a snapshot and does not shrink as members die.
    std::vector<std::vector<std::vector<Enemy*>>> members;
    std::vector<Bomb*> bombs;
};

// Takes the arms from the helper layer and the queues and bombs from the enemy layer. The order in
// which a layer lists its children becomes the side index, so the tests rely on the negative x
// side being listed first.
MarchingUBuilt findMarchingU(GameController* gc) {
    MarchingUBuilt b;
    b.arms = WaveTree::childrenOf<HelperBezierPath>(gc->getLayer(LAYER_WAVE_HELPERS));
    const OqaBase* enemies = gc->getLayer(LAYER_ENEMIES);
    b.queues = WaveTree::childrenOf<GroupFirstN>(enemies);
    b.bombs = WaveTree::childrenOf<Bomb>(enemies);
    for (const GroupFirstN* queue : b.queues) {
        std::vector<EnemyGroup*> columns;
        std::vector<std::vector<Enemy*>> members;
        // The walk has to take in the reserve as well as the queue itself. Right after the build
        // six columns hang under the queue and two under pReserve, so the queue's own children
        // alone would give six of the eight.
        for (OqaBase* o : WaveTree::members(queue, queue->pReserve.get())) {
            auto* column = dynamic_cast<EnemyGroup*>(o);
            // Skipping before either push keeps columns and members aligned index by index, even
            // if the queue holds something other than a column.
            if (!column) continue;
            columns.push_back(column);
            members.push_back(WaveTree::childrenOf<Enemy>(column));
        }
        b.columns.push_back(columns);
        b.members.push_back(members);
    }
    return b;
}

enum MarchingUKind { MU_CHICK, MU_CHICKEN, MU_SHELL };

// Per column: size, the other members' kind, offsets top to bottom.
struct MarchingUColumn {
    // Counts the barrier too, so a column of 4 has three birds or shells and a column of 5 has
    // four.
    int size;
    MarchingUKind kind;
    std::vector<float> offsets;
};

// Seats lie 50 apart and are centred on the column's origin, which puts the outermost seat at
// (size - 1) * 25: 75 for four members, 100 for five.
const std::vector<float> kMarchingUFour = {75.0f, 25.0f, -25.0f, -75.0f};
const std::vector<float> kMarchingUFive = {100.0f, 50.0f, 0.0f, -50.0f, -100.0f};
// Listed in marching order and shared by both sides. Index 0 is the head, and indices 6 and 7, the
// only shell columns, are the two that start in reserve.
const MarchingUColumn kMarchingUColumns[] = {
    {4, MU_CHICK, kMarchingUFour},   {5, MU_CHICK, kMarchingUFive},   {4, MU_CHICK, kMarchingUFour},
    {5, MU_CHICKEN, kMarchingUFive}, {4, MU_CHICKEN, kMarchingUFour}, {5, MU_CHICKEN, kMarchingUFive},
    {4, MU_SHELL, kMarchingUFour},   {5, MU_SHELL, kMarchingUFive},
};

}  // namespace

// The size checks are ASSERTs because the loops index straight into the vectors afterwards; a
// wrong count must stop the test before anything is read out of bounds.
TEST(WaveMarchingU, BuildsTwoArmsOfEightColumnsEachShieldedByABarrierAndABombWaitingAboveTheTop) {
    WaveHarness wave(60);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0x5abc3f11u);
    EXPECT_FALSE(w->bCleanSweep);
    EXPECT_EQ(w->zoom, 1.0f);
    const MarchingUBuilt b = findMarchingU(wave.serverController());
    // Arms from (+-25, 60) leaving outward to (+-200, 276) leaving upward.
    ASSERT_EQ(b.arms.size(), 2u);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        const float sign = side == 0 ? -1.0f : 1.0f;
        const HelperBezierPath* arm = b.arms[side];
        EXPECT_EQ(arm->style, 0);
        EXPECT_EQ(arm->phaseRate, 0.0f);
        EXPECT_FALSE(arm->bLooping);
        Vector p, t;
        arm->path.getKnot(0, &p, &t);
        EXPECT_EQ(p.x, 25.0f * sign);
        EXPECT_EQ(p.y, 60.0f);
        EXPECT_EQ(t.x, 100.0f * sign);
        EXPECT_EQ(t.y, 0.0f);
        arm->path.getKnot(1, &p, &t);
        EXPECT_EQ(p.x, 200.0f * sign);
        EXPECT_EQ(p.y, 276.0f);
        EXPECT_EQ(t.x, 0.0f);
        EXPECT_EQ(t.y, 100.0f);
    }
    ASSERT_EQ(b.queues.size(), 2u);
    int barriers = 0, chicks = 0, chickens = 0, shells = 0;
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        // Six columns may be out at once, which is why columns 6 and 7 of the eight are expected
        // to be waiting further down.
        EXPECT_EQ(b.queues[side]->numberN, 6);
        ASSERT_EQ(b.columns[side].size(), 8u);
        for (int c = 0; c < 8; ++c) {
            SCOPED_TRACE(testing::Message() << "side " << side << " column " << c);
            const MarchingUColumn& want = kMarchingUColumns[c];
            const EnemyGroup* column = b.columns[side][c];
            const Navigator* nav = column->navigator.get();
            EXPECT_EQ(nav->loopMode, 2);
            EXPECT_EQ(nav->orientation, 5);
            // Two alternating places on the side's arm, a sixth apart.
            std::vector<NavPathQueue*> places = WaveTree::childrenOf<NavPathQueue>(nav);
            // The command now running may be missing from the navigator's children, so it is
            // fetched separately and added only if it was not already found. Without this the
            // count of two places could come out one short, and with no duplicate test it could
            // come out one over.
            auto* running = dynamic_cast<NavPathQueue*>(nav->currentCommand.get());
            if (running && std::find(places.begin(), places.end(), running) == places.end()) places.push_back(running);
            EXPECT_EQ(places.size(), 2u);
            for (const NavPathQueue* q : places) {
                EXPECT_EQ(q->pPath.get(), b.arms[side]);
                EXPECT_EQ(q->firstFraction, 0.0f);
                // With the first place at fraction 0, the six places fall at 0, 1/6, 2/6 and so on
                // up to 5/6, so the last column out still stands short of the arm's far end.
                EXPECT_EQ(q->fractionSpacing, 0.16666667f);
                EXPECT_EQ(q->influenceInterpolation, 6);
                EXPECT_EQ(q->influenceRate, 1.0f);
                EXPECT_EQ(q->duration, 1.0);
            }
            // Those not yet out wait at the arm's far end, heading up.
            if (c >= 6) {
                const NavStatic* waiting = WaveTree::command<NavStatic>(nav);
                ASSERT_NE(waiting, nullptr);
                EXPECT_EQ(waiting->targetPosition.x, 200.0f * sign);
                EXPECT_EQ(waiting->targetPosition.y, 276.0f);
                EXPECT_EQ(waiting->targetAngle, HALF_PI);
            }
            const std::vector<Enemy*>& members = b.members[side][c];
            ASSERT_EQ(static_cast<int>(members.size()), want.size);
            // The barrier sits at opposite ends of the list because a column turns with its
            // heading. On side 0 the head faces negative x, half a turn round, so the seat at +75
            // ends up lowest; on side 1 it faces positive x and the seat at -75 stays lowest.
            const int barrierAt = side == 0 ? 0 : want.size - 1;
            for (int m = 0; m < want.size; ++m) {
                SCOPED_TRACE(testing::Message() << "member " << m);
                const Enemy* e = members[m];
                EXPECT_EQ(e->navigator->orientation, 0);
                const NavStatic* seat = WaveTree::command<NavStatic>(e->navigator.get());
                ASSERT_NE(seat, nullptr);
                // Being attached to the column makes the seat's target a place in the column's own
                // frame. That is why x is 0 for each member and y is simply the offset from the
                // table, wherever the column stands.
                EXPECT_EQ(seat->pAttachedFormation.get(), column);
                EXPECT_EQ(seat->targetPosition.x, 0.0f);
                EXPECT_EQ(seat->targetPosition.y, want.offsets[m]);
                if (m == barrierAt) {
                    const auto* barrier = dynamic_cast<const Barrier5A1*>(e);
                    ASSERT_NE(barrier, nullptr);
                    EXPECT_FALSE(barrier->bBlocksWaveEnd);
                    ++barriers;
                    // The barrier takes one seat in place of a bird or shell, so it must skip the
                    // switch or it would be tested against the column's kind.
                    continue;
                }
                switch (want.kind) {
                    case MU_CHICK:
                        EXPECT_EQ(e->getRuntimeClass()->classID, 0x04f73d02u);
                        ++chicks;
                        break;
                    case MU_CHICKEN: {
                        // An ASSERT, since the static_cast below is valid only if the class is the
                        // expected one.
                        ASSERT_EQ(e->getRuntimeClass()->classID, 0x1fba92f5u);
                        const auto* r = static_cast<const Razizor*>(e);
                        EXPECT_EQ(r->bodyStyle, 0);
                        // The frame follows the seat index, barrier included. In a column of five
                        // the chickens run from -1 to -4 on side 0, where the barrier has seat 0,
                        // and from 0 to -3 on side 1.
                        EXPECT_EQ(r->bodyFrame, -m);
                        EXPECT_EQ(r->lookMode, 1);
                        ++chickens;
                        break;
                    }
                    case MU_SHELL: {
                        const auto* shell = dynamic_cast<const EggshellCoin*>(e);
                        ASSERT_NE(shell, nullptr);
                        EXPECT_EQ(shell->coinType, 0);
                        EXPECT_EQ(shell->scale.x, 0.6f);
                        const auto* pilot = dynamic_cast<const RazizorPilot*>(shell->content.get());
                        ASSERT_NE(pilot, nullptr);
                        // While it waits in the shell the pilot has no parent in the object tree
                        // and is reachable only through content here. The last test counts it as a
                        // kill of its own once the shell has freed it.
                        EXPECT_EQ(pilot->getParentObject(), nullptr);
                        EXPECT_EQ(pilot->bodyStyle, 1);
                        EXPECT_EQ(pilot->bodyFrame, -m);
                        EXPECT_EQ(pilot->faceStyle, 1);
                        EXPECT_EQ(pilot->lookMode, 1);
                        EXPECT_EQ(pilot->navigator->orientation, 1);
                        EXPECT_EQ(pilot->navigator->loopMode, 2);
                        const auto* flight = WaveTree::command<NavGotoBezierCustom>(pilot->navigator.get());
                        ASSERT_NE(flight, nullptr);
                        EXPECT_FALSE(flight->bTimeBased);
                        EXPECT_EQ(flight->speed, 100.0f);
                        EXPECT_EQ(flight->targetBoxA[0], -0.8f);
                        EXPECT_EQ(flight->targetBoxA[1], 0.8f);
                        EXPECT_EQ(flight->targetBoxB[0], 0.8f);
                        EXPECT_EQ(flight->targetBoxB[1], -0.5f);
                        EXPECT_EQ(flight->tangentLength, 200.0f);
                        ++shells;
                        break;
                    }
                }
            }
        }
    }
    // Totals over both sides, with one seat per column lost to the barrier: 2 * 8 barriers, 2 * (3
    // + 4 + 3) chicks, 2 * (4 + 3 + 4) chickens and 2 * (3 + 4) shells.
    EXPECT_EQ(barriers, 16);
    EXPECT_EQ(chicks, 20);
    EXPECT_EQ(chickens, 22);
    EXPECT_EQ(shells, 14);
    // The bomb: a 250 blast, leaving at the end, waiting at (0, 312) for 10 s,
    // then easing to (0, -120) at 0.125 per second.
    ASSERT_EQ(b.bombs.size(), 1u);
    const Bomb* bomb = b.bombs[0];
    EXPECT_EQ(bomb->blastRadius, 250.0f);
    EXPECT_FALSE(bomb->bBlocksWaveEnd);
    const NavDelay* wait = WaveTree::command<NavDelay>(bomb->navigator.get());
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->duration, 10.0);
    // The sinking move is still queued behind the delay, so it is looked up among the navigator's
    // children, where it must be the only NavStatic.
    std::vector<NavStatic*> statics = WaveTree::childrenOf<NavStatic>(bomb->navigator.get());
    ASSERT_EQ(statics.size(), 1u);
    EXPECT_EQ(statics[0]->targetPosition.x, 0.0f);
    EXPECT_EQ(statics[0]->targetPosition.y, -120.0f);
    EXPECT_EQ(statics[0]->influenceInterpolation, 6);
    // A rate of 0.125 per second takes 1 / 0.125 = 8 s to run its course, the sinking time the
    // next test measures.
    EXPECT_EQ(statics[0]->influenceRate, 0.125f);
    EXPECT_EQ(statics[0]->duration, -1.0);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Nothing is shot here, so the pointers taken after the build stay good for the whole run. The
// 1150 steps leave room for the bomb's 600 frames of waiting and 480 of sinking, with 70 to spare.
TEST(WaveMarchingU, TheHeadColumnsReachTheirPlacesBesideTheCentreWithTheBarrierBelowAndTheBombSinksAfterTenSeconds) {
    WaveHarness wave(60);
    ASSERT_TRUE(wave.build());
    GameController* gc = wave.serverController();
    const MarchingUBuilt b = findMarchingU(gc);
    ASSERT_EQ(b.columns.size(), 2u);
    ASSERT_EQ(b.bombs.size(), 1u);
    const Bomb* bomb = b.bombs[0];
    // -1 means not seen yet; each variable keeps the first frame at which its event is observed.
    int left312 = -1, reached = -1;
    bool bHeadsChecked = false;
    for (int frame = 1; frame <= 1150; ++frame) {
        WaveHarness::shelterShips(gc);
        wave.step();
        const Vector at = bomb->navigator->position;
        EXPECT_EQ(at.x, 0.0f) << frame;
        if (left312 < 0 && at.y != 312.0f) left312 = frame;
        if (left312 < 0) {
            EXPECT_EQ(at.y, 312.0f) << frame;
        }
        // Exact comparison works only because the easing lands on the target value itself. If it
        // merely came close, reached would stay at -1 and the ASSERT after the loop would fail.
        if (reached < 0 && at.y == -120.0f) reached = frame;
        // After 5 s the six columns out stand on their places: the head at
        // (+-25, 60) heading outward, the barrier below it.
        if (frame == 300) {
            // Proves that the block ran. If the loop were shortened to below 300 frames, its
            // checks would otherwise drop out unnoticed.
            bHeadsChecked = true;
            for (int side = 0; side < 2; ++side) {
                SCOPED_TRACE(testing::Message() << "side " << side);
                const float sign = side == 0 ? -1.0f : 1.0f;
                const EnemyGroup* head = b.columns[side][0];
                EXPECT_NEAR(head->navigator->position.x, 25.0f * sign, 0.01f);
                EXPECT_NEAR(head->navigator->position.y, 60.0f, 0.01f);
                const std::vector<Enemy*>& members = b.members[side][0];
                // The head column has four members, so these are the two ends of its list,
                // matching barrierAt in the first test.
                const Enemy* barrier = members[side == 0 ? 0 : 3];
                // Turned with the column's heading, a hair off outward.
                EXPECT_NEAR(barrier->navigator->position.x, 25.0f * sign, 1.0f);
                // Seat 75 below a column standing at 60: 60 - 75 = -15.
                EXPECT_NEAR(barrier->navigator->position.y, -15.0f, 0.05f);
                // The sixth column at 5/6 of the arm, below the far end.
                const Vector sixth = b.columns[side][5]->navigator->position;
                // The bounds are the two ends of the arm, so this shows the sixth column strictly
                // between them without fixing its exact point on the curve.
                EXPECT_GT(sixth.y, 60.0f);
                EXPECT_LT(sixth.y, 276.0f);
                EXPECT_GT(sixth.x * sign, 25.0f);
                EXPECT_LT(sixth.x * sign, 200.0f);
            }
        }
    }
    EXPECT_TRUE(bHeadsChecked);
    // Both events must have been seen before their frame numbers go into the sums below, where a
    // leftover -1 would give a meaningless time.
    ASSERT_GE(left312, 0);
    ASSERT_GE(reached, 0);
    // At 60 frames per second the tolerance of 0.04 s is a little over two frames, so frames 598
    // to 602 pass.
    EXPECT_NEAR(left312 * GameRig::FRAME, 10.0, 0.04);
    EXPECT_NEAR((reached - left312) * GameRig::FRAME, 8.0, 0.04);
    // And stays there.
    EXPECT_EQ(bomb->navigator->position.y, -120.0f);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Plays the wave in two stages on one harness, first with the barriers spared and then with them
// shot, so the kill count carries over from the first stage to the second.
TEST(WaveMarchingU, ColumnsLeftWithTheirBarrierHoldTheWaveUntilTheBarriersAreShot) {
    WaveHarness wave(60);
    ASSERT_TRUE(wave.build());
    GameController* gc = wave.serverController();
    const MarchingUBuilt b = findMarchingU(gc);
    ASSERT_EQ(b.queues.size(), 2u);
    // Only birds shot: the six columns out on each arm keep their places
    // with their barriers while columns 6 and 7 wait, so nothing leaves.
    EXPECT_FALSE(wave.killUntilEnd(600));
    EXPECT_EQ(gc->state, GC_PLAY);
    for (int side = 0; side < 2; ++side)
        for (int c = 0; c < 8; ++c) {
            SCOPED_TRACE(testing::Message() << "side " << side << " column " << c);
            const EnemyGroup* column = b.columns[side][c];
            // The parent tells whether a column is out or waiting: the queue itself for the first
            // six, the reserve for the last two.
            EXPECT_EQ(column->getParentObject(), c < 6 ? static_cast<OqaBase*>(b.queues[side])
                                                       : b.queues[side]->pReserve.get());
            // Waiting columns have not been shot at and still have their full membership, so the
            // check for a lone barrier applies only to those out.
            if (c >= 6) continue;
            const std::vector<Enemy*> left = WaveTree::childrenOf<Enemy>(column);
            ASSERT_EQ(left.size(), 1u);
            EXPECT_NE(dynamic_cast<const Barrier5A1*>(left[0]), nullptr);
        }
    // 20 chicks and 22 chickens.
    EXPECT_EQ(wave.kills, 42);
    // Shooting the barriers (and the bomb) too lets the shells in and ends
    // the wave.
    wave.bShootLeavers = true;
    ASSERT_TRUE(wave.killUntilEnd());
    // The 16 barriers plus the bomb, the objects the first test finds with bBlocksWaveEnd off.
    // They are tallied here and not in kills.
    EXPECT_EQ(wave.leaversShot, 17);
    // Then 14 shells and the 14 pilots they free.
    EXPECT_EQ(wave.kills, 42 + 28);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    // Server and client must both be empty. The columns and queues gathered at the start are not
    // read beyond this point, as they left with the wave.
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
