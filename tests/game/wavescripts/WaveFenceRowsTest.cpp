// The energy-fence wave (index 16) played in the wave harness: a 6 x 7
// lattice drifts down; its rows, bottom one first, are released 200/35 s
// apart, each four chickens with barriers between two invisible posts,
// joined by five fences that switch on one after another and cycle 4 s on,
// 2 s off; a row's members are removed once their knots reach the exit line.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/Fence.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Plays wave index 16 on a server and client pair and checks its lattice, rows and fences, first
// as built and then over time. findFenceRows collects the rows from the server's tree in release
// order, and the tests index into them: fence c joins members c and c + 1. Later tests step frame
// by frame and time releases, switches and removals, or kill chosen parts and see which fences
// remain. Since objects disappear along the way, uids are noted first and fenceLive looks them up
// afterwards.
struct FenceRow {
    EnemyGroup* group = nullptr;
    // Posts and holders, left to right.
    std::vector<Enemy*> members;
    std::vector<Fence*> fences;
};

// Raw pointers into the server's tree at the time of the search. On an unexpected layer shape rows
// stays empty, which the callers catch by requiring seven.
struct FenceRowsBuilt {
    HelperGrid* lattice = nullptr;
    GroupDelay* queue = nullptr;
    // In release order: the lattice's bottom row first.
    std::vector<FenceRow> rows;
};

// Expects exactly two objects on the enemies layer, the lattice first and the queue second.
// Another count, order or type returns early without rows.
FenceRowsBuilt findFenceRows(GameController* gc) {
    FenceRowsBuilt b;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    if (top.size() != 2) return b;
    b.lattice = dynamic_cast<HelperGrid*>(top[0]);
    b.queue = dynamic_cast<GroupDelay*>(top[1]);
    if (!b.lattice || !b.queue) return b;
    // Includes the rows still in the reserve, so all seven can be examined right after build
    // although only the first is out.
    for (OqaBase* r : WaveTree::members(b.queue, b.queue->pReserve.get())) {
        FenceRow row;
        row.group = dynamic_cast<EnemyGroup*>(r);
        // Fences and members are siblings in the row group. Splitting them by type keeps the tree
        // order within each list, and the tests depend on that to match fence c with its two ends.
        for (OqaBase* m : WaveTree::children(r)) {
            if (auto* fence = dynamic_cast<Fence*>(m))
                row.fences.push_back(fence);
            else
                row.members.push_back(static_cast<Enemy*>(m));
        }
        b.rows.push_back(row);
    }
    return b;
}

// P a post, H a holder of a chicken with its barrier, ? anything else.
char fenceMemberLetter(const Enemy* e) {
    if (dynamic_cast<const DummyEnemy*>(e)) return 'P';
    const std::vector<OqaBase*> inside = WaveTree::children(e);
    // The order inside a holder matters: chicken first, barrier second. The tests later read
    // inside[0] and inside[1] with unchecked casts on the strength of this letter.
    if (dynamic_cast<const EnemyGroup*>(e) && inside.size() == 2 && dynamic_cast<Razizor*>(inside[0]) &&
        dynamic_cast<Barrier5A3*>(inside[1]))
        return 'H';
    return '?';
}

// Calls shelterShips before each frame, so tests use this instead of stepping the harness
// directly.
void fenceStep(WaveHarness& wave, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

// Looks the enemy up by uid, so it can be asked about objects already removed. One that is still
// present but marked for destruction counts as gone.
bool fenceLive(WaveHarness& wave, int32_t uid) {
    const auto* e = GameRig::twin<Enemy>(wave.server, uid);
    return e && !e->bDestroyRequested;
}

}  // namespace

TEST(WaveFenceRows, BuildsADriftingSixBySevenLatticeWithSevenFencedRowsBottomRowFirst) {
    WaveHarness wave(16);
    ASSERT_TRUE(wave.build());
    // Only the first row is counted besides the lattice and the queue: 5 groups (the row and its
    // four holders), 4 chickens, 4 barriers, 2 posts and 5 fences.
    EXPECT_EQ(wave.countsAfterBuild, (WaveHarness::Counts{{"_65229cc6", 1},
                                                          {"_a78b27bc", 1},
                                                          {"_405bf20b", 5},
                                                          {"_1fba92f5", 4},
                                                          {"_a6f0d830", 4},
                                                          {"_051088cc", 2},
                                                          {"_052bf6a1", 5}}));
    const FenceRowsBuilt b = findFenceRows(wave.serverController());
    ASSERT_NE(b.lattice, nullptr);
    const HelperGrid* lattice = b.lattice;
    EXPECT_EQ(lattice->knotsX, 6);
    EXPECT_EQ(lattice->knotsY, 7);
    // The knots span the full size, so the spacing is 960 / 5 = 192 across and 1200 / 6 = 200
    // down. The 200 between rows sets the release interval.
    EXPECT_EQ(lattice->gridWidth, 960.0f);
    EXPECT_EQ(lattice->gridHeight, 1200.0f);
    EXPECT_TRUE(lattice->bColumnMajorHeadings);
    EXPECT_FALSE(lattice->bInvertHeadings);
    EXPECT_TRUE(lattice->postEffectWaveLocal_bEnable);
    // This is pi/4 a second, so the phase needs 8 s for a full turn of 2 pi.
    EXPECT_FLOAT_EQ(static_cast<float>(lattice->postEffectWaveLocal_timeFactor), 0.7853982f);
    // Phase pi, a frame of 0.02 s on at pi/4 a second.
    EXPECT_NEAR(lattice->postEffectWaveLocal_phase, 3.1573007f, 1e-5f);
    EXPECT_EQ(lattice->postEffectWaveLocal_amplitude, 100.0f);
    EXPECT_EQ(lattice->postEffectWaveLocal_cycles1, 3.1415927f);
    EXPECT_EQ(lattice->postEffectWaveLocal_cycles2, 3.1415927f);
    for (const MeshSkin::Pair& p :
         {lattice->postEffectWaveLocal_intensityTL, lattice->postEffectWaveLocal_intensityTR,
          lattice->postEffectWaveLocal_intensityBL, lattice->postEffectWaveLocal_intensityBR}) {
        EXPECT_EQ(p.x, 1.0f);
        EXPECT_EQ(p.y, 1.0f);
    }
    EXPECT_EQ(lattice->navigator->orientation, 0);
    const NavCommand* start = lattice->navigator->previousCommand.get();
    ASSERT_NE(start, nullptr);
    // With the lattice centred on y 976, its bottom row, 600 lower, starts at 376 before the wave
    // effect is added.
    EXPECT_EQ(start->targetPosition.y, 976.0f);
    const auto* drift = WaveTree::command<NavGotoPoint>(lattice->navigator.get());
    ASSERT_NE(drift, nullptr);
    // The speed is a distance per second. From 976 down to -976 is 1952, which takes about 55.8 s
    // at 35.
    EXPECT_EQ(drift->speed, 35.0f);
    EXPECT_FALSE(drift->bTimeBased);
    EXPECT_EQ(drift->targetPoint.x, 0.0f);
    EXPECT_EQ(drift->targetPoint.y, -976.0f);

    ASSERT_NE(b.queue, nullptr);
    EXPECT_EQ(b.queue->batchCount, 1);
    EXPECT_FALSE(b.queue->bForceSpawnIfEmpty);
    // Equal bounds make the delay fixed: the 200 between rows at speed 35. The digits are those of
    // a float widened to double; 200.0 / 35 worked out in double would not compare equal.
    EXPECT_EQ(b.queue->separationDelayMin, 5.714285850524902);
    EXPECT_EQ(b.queue->separationDelayMax, 5.714285850524902);

    // Per row in release order: its lattice row and the chickens' body frame.
    const std::array<std::array<int, 2>, 7> kRows = {{{6, 8}, {5, 12}, {4, 16}, {3, 20}, {2, 24}, {1, 28}, {0, 32}}};
    ASSERT_EQ(b.rows.size(), 7u);
    for (size_t k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        const FenceRow& row = b.rows[k];
        ASSERT_NE(row.group, nullptr);
        ASSERT_EQ(row.members.size(), 6u);
        ASSERT_EQ(row.fences.size(), 5u);
        std::string kinds;
        for (int c = 0; c < 6; ++c) {
            Enemy* m = row.members[c];
            kinds += fenceMemberLetter(m);
            const std::vector<OqaBase*> queued = WaveTree::children(m->navigator.get());
            const auto* glue = WaveTree::command<NavGlueToGrid>(m->navigator.get());
            ASSERT_NE(glue, nullptr);
            EXPECT_EQ(glue->pGrid.get(), lattice);
            // A member's place in the list is also its lattice column, from the left post at 0 to
            // the right post at 5.
            EXPECT_EQ(glue->knotX, c);
            EXPECT_EQ(glue->knotY, kRows[k][0]);
            EXPECT_FALSE(glue->bUseLocalCoordinates);
            // In this time the lattice drifts 35 x 21.4857 = 752, which takes a row from y 376 to
            // -376. Each later row starts 200 higher and is released 200 / 35 s later, so the same
            // duration fits all seven.
            EXPECT_EQ(glue->duration, 21.485713958740234);
            // The kill command goes with the glue: once the glue runs out, it removes the member.
            EXPECT_NE(WaveTree::command<NavKill>(m->navigator.get()), nullptr);
            // Posts hold neither chicken nor barrier, so the checks below apply to holders only.
            if (kinds.back() != 'H') continue;
            const std::vector<OqaBase*> inside = WaveTree::children(m);
            const auto* chicken = static_cast<const Razizor*>(inside[0]);
            const auto* barrier = static_cast<const Barrier5A3*>(inside[1]);
            EXPECT_EQ(chicken->bodyStyle, 0);
            EXPECT_EQ(chicken->bodyFrame, kRows[k][1]);
            EXPECT_EQ(chicken->lookMode, 1);
            EXPECT_EQ(barrier->anchor.get(), nullptr);
            // This is pi/8.
            EXPECT_EQ(barrier->bendAngle, 0.3926991f);
            EXPECT_EQ(barrier->angleOffset, -3.1415927f);
            const NavCommand* chickenSeat = chicken->navigator->previousCommand.get();
            const NavCommand* barrierSeat = barrier->navigator->previousCommand.get();
            ASSERT_NE(chickenSeat, nullptr);
            ASSERT_NE(barrierSeat, nullptr);
            EXPECT_EQ(chickenSeat->targetPosition.x, 0.0f);
            // The barrier's seat is 40 to the left of the chicken's, which is at the holder's
            // centre line.
            EXPECT_EQ(barrierSeat->targetPosition.x, -40.0f);
            // The seat is attached to the holder rather than to the lattice, so chicken and
            // barrier stay together under the same parent.
            EXPECT_EQ(barrierSeat->pAttachedFormation.get(), m);
        }
        // The string checks kind and order at once: a post at each end and four complete holders
        // between them.
        EXPECT_EQ(kinds, "PHHHHP");
        for (int c = 0; c < 5; ++c) {
            const Fence* fence = row.fences[c];
            EXPECT_EQ(fence->endPoint1.get(), row.members[c]);
            // Six members give five gaps. Fence 0 runs from the left post to the first holder,
            // fence 4 from the last holder to the right post.
            EXPECT_EQ(fence->endPoint2.get(), row.members[c + 1]);
            EXPECT_EQ(fence->endInset, 32.0f);
            EXPECT_EQ(fence->onTime, 4.0);
            EXPECT_EQ(fence->offTime, 2.0);
        }
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveFenceRows, RowsComeEveryFiveSevenSecondsFencesCycleFourOnTwoOffAndMembersLeaveAfterTheirGlue) {
    WaveHarness wave(16);
    ASSERT_TRUE(wave.build());
    GameController* gs = wave.serverController();
    const FenceRowsBuilt b = findFenceRows(gs);
    ASSERT_EQ(b.rows.size(), 7u);
    // The build has already run one frame, so time zero is set one frame back.
    const double t0 = wave.time - GameRig::FRAME;
    // Release times of the first four rows; switch times of the first row's fences.
    std::vector<double> released(4, -1.0);
    std::vector<std::vector<double>> switched(5);
    std::vector<int32_t> state(5, 0);
    const FenceRow& first = b.rows[0];
    std::vector<int32_t> memberUids, fenceUids;
    // Uids are noted while the row is whole; after its removal the pointers in first must not be
    // followed.
    for (Enemy* m : first.members) memberUids.push_back(m->objectUID);
    for (Fence* f : first.fences) fenceUids.push_back(f->objectUID);
    // Takes the state after build as the baseline, so the loop records changes only. Fence 0 is
    // already on here.
    for (int c = 0; c < 5; ++c) state[c] = first.fences[c]->state;
    double gone = -1.0;
    // The limit of 23 s lies a little past the expected 21.49 s. If the row never left, the loop
    // would still end and gone would stay -1, failing the check below.
    while (gone < 0 && wave.time - t0 < 23.0) {
        // A row counts as released on the first frame its group is a child of the queue; until
        // then it sits in the reserve. The < 0 test keeps that first time.
        for (size_t k = 0; k < 4; ++k)
            if (released[k] < 0 && b.rows[k].group->getParentObject() == b.queue) released[k] = wave.time - t0;
        // Must come before the fence states are read: the fences go with their row, and after the
        // break their pointers are not touched again.
        if (!fenceLive(wave, memberUids[0])) {
            gone = wave.time - t0;
            break;
        }
        for (int c = 0; c < 5; ++c) {
            if (first.fences[c]->state == state[c]) continue;
            state[c] = first.fences[c]->state;
            switched[c].push_back(wave.time - t0);
        }
        fenceStep(wave);
    }
    // Each timer ends on the first frame past it and the next one starts
    // there: the n-th event in a chain comes up to n frames late.
    auto onTime = [](double actual, double expected, int chain) {
        // The allowance is one-sided. An event may not come early, but at chain 3 it may be up to
        // 0.06 s late; the 1e-6 absorbs rounding.
        return actual >= expected - 1e-6 && actual <= expected + chain * GameRig::FRAME + 1e-6;
    };
    // Row k out at k x 5.7142859 s.
    const double kReleases[4] = {0.0, 5.7142859, 11.4285718, 17.1428577};
    // Row k is the (k + 1)-th event of the queue's chain, so the last of the four may be up to
    // four frames late.
    for (int k = 0; k < 4; ++k) EXPECT_PRED3(onTime, released[k], kReleases[k], k + 1) << k;
    // Fence c: on at c s, off 4 s later, on again 2 s after that.
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        // For fence 3 this gives on at 3, off at 7, on at 9, off at 13 and on at 15 s.
        const std::vector<double> expected = {1.0 * c, c + 4.0, c + 6.0, c + 10.0, c + 12.0};
        // Only a minimum is required, because the fences go on cycling until the row is removed at
        // about 21.5 s.
        ASSERT_GE(switched[c].size(), c == 0 ? 4u : 5u);
        // Fence 0 is on from its construction: its first switch is off.
        const size_t from = c == 0 ? 1 : 0;
        // Subtracting from lines up the two lists: for fence 0, expected[1] = 4 s is compared with
        // its first recorded switch. The chain length still counts from the start of the list.
        for (size_t i = from; i < expected.size(); ++i)
            EXPECT_PRED3(onTime, switched[c][i - from], expected[i], static_cast<int>(i) + 1) << i;
    }
    // Every member of the first row removed 21.485714 s after its release,
    // unshot, its fences with it; nothing counted as killed.
    // The glue ends on the frame past 21.485714 s; its kill runs the next.
    EXPECT_PRED3(onTime, gone, 21.485714, 2);
    // The loop watched only the first member, so one more frame lets the rest of the row and its
    // fences finish leaving.
    fenceStep(wave);
    for (int32_t uid : memberUids) EXPECT_FALSE(fenceLive(wave, uid));
    for (int32_t uid : fenceUids) EXPECT_FALSE(fenceLive(wave, uid));
    // Removal by the kill command does not enter the kill statistics.
    EXPECT_EQ(gs->getAwards().waveStats.enemiesKilled.get(), 0);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveFenceRows, OnlyAHolderClearedOfChickenAndBarrierTakesItsTwoFencesDown) {
    struct Case {
        bool bChicken, bBarrier;
        // Fences of the row left standing, by position.
        std::vector<bool> standing;
    };
    // Killing just one of the two leaves the holder occupied and all five fences up. With both
    // gone, the fences on either side of column 2 fall, and 0, 3 and 4 stay.
    const Case cases[] = {
        {true, false, {true, true, true, true, true}},
        {false, true, {true, true, true, true, true}},
        {true, true, {true, false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bChicken << c.bBarrier);
        WaveHarness wave(16);
        ASSERT_TRUE(wave.build());
        const FenceRowsBuilt b = findFenceRows(wave.serverController());
        ASSERT_EQ(b.rows.size(), 7u);
        const FenceRow& row = b.rows[0];
        // The holder of column 2 stands between fences 1 and 2.
        const std::vector<OqaBase*> inside = WaveTree::children(row.members[2]);
        ASSERT_EQ(inside.size(), 2u);
        // Chicken and barrier are hit within one server call, so in the third case no frame passes
        // between the two deaths.
        wave.onServer([&] {
            if (c.bChicken)
                static_cast<Enemy*>(inside[0])->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
            if (c.bBarrier)
                static_cast<Enemy*>(inside[1])->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
        });
        // The uids are read before stepping, because the fences that fall may be removed during
        // the next frames.
        std::vector<int32_t> uids;
        for (Fence* f : row.fences) uids.push_back(f->objectUID);
        // Three frames leave time for the emptied holder to go and for its fences to follow.
        fenceStep(wave, 3);
        std::vector<bool> standing;
        for (int32_t uid : uids) standing.push_back(fenceLive(wave, uid));
        EXPECT_EQ(standing, c.standing);
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}

TEST(WaveFenceRows, ShootingEveryChickenPaysTheCleanSweepForTheTwentyEightOneLeftToTheExitLineForfeitsIt) {
    struct Case {
        bool bSpareOne;
        int32_t killed;
        bool bPaid;
    };
    // Seven rows of four chickens make 28; barriers and posts do not count towards spawned or
    // killed.
    for (const Case& c : {Case{false, 28, true}, Case{true, 27, false}}) {
        SCOPED_TRACE(c.bSpareOne);
        WaveHarness wave(16);
        ASSERT_TRUE(wave.build());
        GameController* gs = wave.serverController();
        const FenceRowsBuilt b = findFenceRows(gs);
        ASSERT_EQ(b.rows.size(), 7u);
        // Index 0 is the left post, so members[1] is the first holder, and its first child is the
        // chicken. Being spared, it lives until its row reaches the exit line.
        if (c.bSpareOne) wave.spared.insert(WaveTree::children(b.rows[0].members[1])[0]->objectUID);
        int32_t scoreBefore = 0;
        bool bEnded = false;
        // 3500 frames of 0.02 s are 70 s. The last row is due to leave at about 34.3 + 21.5 = 55.8
        // s, so the wave can end by itself within the limit.
        for (int frame = 0; frame < 3500 && !bEnded; ++frame) {
            // Read again before each one-frame call, so after the loop the difference covers only
            // the frame that ended the wave and leaves out points scored by earlier kills.
            scoreBefore = wave.serverScore();
            bEnded = wave.killUntilEnd(1);
        }
        ASSERT_TRUE(bEnded);
        EXPECT_EQ(gs->getAwards().waveStats.enemiesSpawned.get(), 28);
        EXPECT_EQ(gs->getAwards().waveStats.enemiesKilled.get(), c.killed);
        EXPECT_EQ(wave.bCleanSweepPaid, c.bPaid);
        // Bonus 9 pays 150 a kill to the one player.
        EXPECT_EQ(wave.serverScore() - scoreBefore, c.bPaid ? 4200 : 0);
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}
