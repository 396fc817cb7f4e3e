// The flag wave (index 20) played in the wave harness: a 12 x 5 lattice
// waving above the middle of the field fills row by row from alternate
// sides; the top row's chickens sit in shells and, once a shell breaks,
// wander alike on both peers; the bottom row's barriers leave only after the
// last bird is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5A2.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// What findFlag reads out of the server's enemy layer. The pointers are borrowed, so they hold
// only while the objects live; tests that kill members keep UIDs or look up what they need
// beforehand. A layer of another shape leaves it partly filled, which is why each test asserts the
// flag or the number of rows before indexing.
struct FlagBuilt {
    HelperGrid* flag = nullptr;
    std::vector<GroupDelay*> rows;
    // Per row, its members in release order (shells stand for their chickens).
    std::vector<std::vector<Enemy*>> members;
};

// Walks the layer in creation order: the lattice first, then one delay group per row. It gives up
// at the first child that doesn't fit and returns what it has so far.
FlagBuilt findFlag(GameController* gc) {
    FlagBuilt b;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    // Six is the lattice plus five rows. The cast sits behind the count, so a wrong count leaves
    // the flag null as well.
    if (top.size() != 6 || !(b.flag = dynamic_cast<HelperGrid*>(top[0]))) return b;
    for (size_t i = 1; i < top.size(); ++i) {
        auto* row = dynamic_cast<GroupDelay*>(top[i]);
        if (!row) return b;
        b.rows.push_back(row);
        b.members.emplace_back();
        // Both the members already out and those in the reserve are taken, as row 0 may have
        // released its first one by now while the others still wait.
        for (OqaBase* m : WaveTree::members(row, row->pReserve.get())) b.members.back().push_back(static_cast<Enemy*>(m));
    }
    return b;
}

// S a shell with a chicken, C a chicken, c a chick, B a barrier.
char flagLetter(const Enemy* e) {
    // The cast looks at the member itself and not at its content, so a shell reads S although a
    // chicken sits inside. An unknown kind becomes '?', which then shows up in the compared row
    // string.
    if (dynamic_cast<const EggshellCoin*>(e)) return 'S';
    if (dynamic_cast<const Razizor*>(e)) return 'C';
    if (dynamic_cast<const Chick*>(e)) return 'c';
    if (dynamic_cast<const Barrier5A2*>(e)) return 'B';
    return '?';
}

// Use this instead of a bare wave step for longer runs: the shelter call is repeated ahead of
// every single frame.
void flagStepSheltered(WaveHarness& wave, int frames) {
    for (int i = 0; i < frames; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

// Live enemies that hold the wave open, containers aside.
void collectFlagBlockers(OqaBase* object, std::vector<Enemy*>* found) {
    for (BasicLink* link = object->firstChild; link; link = link->next) {
        auto* child = static_cast<OqaBase*>(link);
        auto* enemy = dynamic_cast<Enemy*>(child);
        // Lattices and groups are left out as targets, but the walk below still goes into them,
        // since the birds hang under their row groups.
        const bool bContainer = dynamic_cast<EnemyGroup*>(child) || dynamic_cast<HelperGrid*>(child);
        // The barriers fall out here because they don't block the wave's end. Enemies already
        // marked for destruction are passed over too, so one that lingers after its kill isn't
        // counted twice.
        if (enemy && !bContainer && enemy->bBlocksWaveEnd && !enemy->bDestroyRequested && !enemy->bInactive)
            found->push_back(enemy);
        collectFlagBlockers(child, found);
    }
}

// Kills every blocker on the server but the spared; how many there were.
int killFlagBlockers(WaveHarness& wave, int32_t spared = 0) {
    // The list is complete before the first shot falls, so no damage is dealt while the sibling
    // links are being walked.
    std::vector<Enemy*> live;
    collectFlagBlockers(wave.serverController()->getLayer(LAYER_ENEMIES), &live);
    wave.onServer([&] {
        for (Enemy* e : live)
            if (e->objectUID != spared) e->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    // The count is of those found, so a spared enemy that is out is included although it was not
    // shot.
    return static_cast<int>(live.size());
}

}  // namespace

// Checks the lattice's settings first, then every row as a string of kinds, and along the way each
// member's entry path, its hold on the knot and the settings peculiar to its kind.
TEST(WaveFlag, BuildsAWavingTwelveByFiveFlagFilledRowByRowFromAlternateSides) {
    WaveHarness wave(20);
    ASSERT_TRUE(wave.build());
    const FlagBuilt b = findFlag(wave.serverController());
    ASSERT_NE(b.flag, nullptr);
    const HelperGrid* flag = b.flag;
    EXPECT_EQ(flag->knotsX, 12);
    EXPECT_EQ(flag->knotsY, 5);
    EXPECT_EQ(flag->gridWidth, 600.0f);
    EXPECT_EQ(flag->gridHeight, 200.0f);
    EXPECT_TRUE(flag->bColumnMajorHeadings);
    EXPECT_FALSE(flag->bInvertHeadings);
    EXPECT_TRUE(flag->postEffectWaveLocal_bEnable);
    // The factor is pi/2. At pi the first wave's lattice goes half a turn in 1 s, so a full swing
    // of the flag takes 4 s.
    EXPECT_FLOAT_EQ(static_cast<float>(flag->postEffectWaveLocal_timeFactor), 1.5707964f);
    EXPECT_EQ(flag->postEffectWaveLocal_amplitude, 50.0f);
    EXPECT_FLOAT_EQ(flag->postEffectWaveLocal_cycles1, 6.2831855f);
    EXPECT_FLOAT_EQ(flag->postEffectWaveLocal_cycles2, 0.7853982f);
    // Diagonally opposite corners carry the same pair: top left and bottom right (1, 0), the other
    // two (0, 1).
    const MeshSkin::Pair tl = flag->postEffectWaveLocal_intensityTL, tr = flag->postEffectWaveLocal_intensityTR;
    const MeshSkin::Pair bl = flag->postEffectWaveLocal_intensityBL, br = flag->postEffectWaveLocal_intensityBR;
    EXPECT_EQ(std::make_pair(tl.x, tl.y), std::make_pair(1.0f, 0.0f));
    EXPECT_EQ(std::make_pair(tr.x, tr.y), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(std::make_pair(bl.x, bl.y), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(std::make_pair(br.x, br.y), std::make_pair(1.0f, 0.0f));
    const NavCommand* stand = flag->navigator->previousCommand.get();
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->targetPosition.x, 0.0f);
    EXPECT_EQ(stand->targetPosition.y, 84.0f);

    // Per row in release order: even rows from column 11 down, odd rows up from 0.
    const std::string kinds[5] = {"ScScScScScSc", "cCcCcCcCcCcC", "CcCcCcCcCcCc", "cCcCcCcCcCcC", "BcBcBcBcBcBc"};
    ASSERT_EQ(b.rows.size(), 5u);
    int chickens = 0;
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        const GroupDelay* row = b.rows[r];
        EXPECT_EQ(row->batchCount, 1);
        EXPECT_EQ(row->separationDelayMin, 0.1);
        EXPECT_EQ(row->separationDelayMax, 0.1);
        // A frame of play has passed since the build.
        if (r > 0) {
            // Row 1 should have 1 - 0.02 = 0.98 s left. Row 0 is left out because its first
            // release was due at once and its timer may already be counting to the next.
            EXPECT_NEAR(row->timeToNextBatch, r - GameRig::FRAME, 1e-9);
        }
        ASSERT_EQ(b.members[r].size(), 12u);
        std::string seen;
        for (int c = 0; c < 12; ++c) {
            Enemy* m = b.members[r][c];
            seen += flagLetter(m);
            // Row 0 runs 11, 10, ... 0 and row 1 runs 0, 1, ... 11. With the strings above this
            // puts every shell, chicken and barrier on an odd column and every chick on an even
            // one.
            const int column = r % 2 == 0 ? 11 - c : c;
            const auto* approach = WaveTree::command<NavGotoBezier>(m->navigator.get());
            const auto* hold = WaveTree::command<NavGlueToGrid>(m->navigator.get());
            ASSERT_NE(approach, nullptr);
            ASSERT_NE(hold, nullptr);
            EXPECT_EQ(hold->knotX, column);
            EXPECT_EQ(hold->knotY, r);
            EXPECT_FALSE(hold->bUseLocalCoordinates);
            EXPECT_EQ(hold->influenceInterpolation, 2);
            EXPECT_EQ(hold->influenceRate, 1.0f);
            EXPECT_TRUE(approach->bTimeBased);
            EXPECT_EQ(approach->speed, 0.5f);
            EXPECT_EQ(approach->duration, 1.0);
            Vector from, fromControl, to, toControl;
            // One segment means two knots: 0 is where the member enters, 1 where it meets the
            // lattice. Even rows enter on the left and fill the far column, 11, first; odd rows
            // mirror that.
            ASSERT_EQ(approach->path.getSegmentCount(), 1);
            approach->path.getKnot(0, &from, &fromControl);
            approach->path.getKnot(1, &to, &toControl);
            EXPECT_EQ(from.x, r % 2 == 0 ? -360.0f : 360.0f);
            EXPECT_EQ(from.y, 276.0f);
            EXPECT_EQ(fromControl.y, -400.0f);
            EXPECT_EQ(toControl.x, r % 2 == 0 ? 100.0f : -100.0f);
            // The knot relative to the flag's centre: columns 600/11 apart
            // from -300, rows 50 apart from +100, the swing of 50 on top.
            EXPECT_LE(std::hypot(to.x - (-300.0f + 600.0f / 11.0f * column), to.y - (100.0f - 50.0f * r)), 50.01f);
            // For a shell this is replaced by the chicken inside, so the frame and look checks
            // further down cover both the free and the enclosed chickens.
            const Razizor* chicken = dynamic_cast<const Razizor*>(m);
            if (const auto* shell = dynamic_cast<const EggshellCoin*>(m)) {
                EXPECT_EQ(shell->scale.x, 0.8f);
                chicken = dynamic_cast<const Razizor*>(shell->content.get());
                ASSERT_NE(chicken, nullptr);
                EXPECT_EQ(chicken->navigator->orientation, 1);
                EXPECT_EQ(chicken->navigator->loopMode, 2);
                const auto* wander = WaveTree::command<NavGotoBezierCustom>(chicken->navigator.get());
                ASSERT_NE(wander, nullptr);
                EXPECT_EQ(wander->speed, 100.0f);
                EXPECT_FALSE(wander->bTimeBased);
                // Fractions of the field: with 400 across and 240 up, 0.8 gives x of -320 to 320,
                // and -0.5 to 0.8 gives y of -120 to 192, the bounds the wander test checks.
                EXPECT_EQ(wander->targetBoxA[0], -0.8f);
                EXPECT_EQ(wander->targetBoxA[1], 0.8f);
                EXPECT_EQ(wander->targetBoxB[0], 0.8f);
                EXPECT_EQ(wander->targetBoxB[1], -0.5f);
                EXPECT_EQ(wander->tangentLength, 200.0f);
            }
            if (chicken) {
                ++chickens;
                // The frame follows the column, not the release order: column 11 gives -23, column
                // 1 gives -13.
                EXPECT_EQ(chicken->bodyFrame, -12 - column);
                EXPECT_EQ(chicken->lookMode, 2);
            }
            if (const auto* barrier = dynamic_cast<const Barrier5A2*>(m)) {
                EXPECT_EQ(barrier->anchor.get(), nullptr);
                EXPECT_FALSE(barrier->bAnchored);
                EXPECT_EQ(barrier->angleOffset, -PI);
                EXPECT_EQ(barrier->bendAngle, 0.0f);
                EXPECT_EQ(barrier->maxHitPoints, 1200);
                // These two flags work as a pair: the barriers don't keep the wave open, and they
                // go by themselves once nothing else does.
                EXPECT_TRUE(barrier->bLeavesAtWaveEnd);
                EXPECT_FALSE(barrier->bBlocksWaveEnd);
            }
        }
        EXPECT_EQ(seen, kinds[r]);
    }
    // Six in the shells of row 0 and six in each of rows 1 to 3.
    EXPECT_EQ(chickens, 24);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// A release is seen as a change of parent, from the row's reserve to the row itself. Nothing is
// shot here, so the member pointers stay good for the whole run.
TEST(WaveFlag, RowRStartsAtRSecondsAndReleasesAMemberEveryTenth) {
    WaveHarness wave(20);
    ASSERT_TRUE(wave.build());
    const FlagBuilt b = findFlag(wave.serverController());
    ASSERT_EQ(b.rows.size(), 5u);
    std::vector<int> first(5, -1), last(5, -1);
    // 320 frames are 6.4 s, enough for row 4, which starts at 4 s and needs at most 1.32 s for its
    // twelve members. Each frame is sampled before it is stepped, so frame 0 is the state right
    // after the build.
    for (int frame = 0; frame < 320; ++frame) {
        for (int r = 0; r < 5; ++r) {
            if (first[r] < 0 && b.members[r][0]->getParentObject() == b.rows[r]) first[r] = frame;
            if (last[r] < 0 && b.members[r][11]->getParentObject() == b.rows[r]) last[r] = frame;
        }
        flagStepSheltered(wave, 1);
    }
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        ASSERT_GE(first[r], 0);
        ASSERT_GE(last[r], 0);
        EXPECT_NEAR(first[r] * GameRig::FRAME, r, 0.021);
        // Eleven gaps of 0.1 s, each ending on the first frame past it.
        EXPECT_GE((last[r] - first[r]) * GameRig::FRAME, 1.1 - 1e-9);
        // Each of the eleven gaps may run one frame over: 1.1 + 11 * 0.02 = 1.32 s.
        EXPECT_LE((last[r] - first[r]) * GameRig::FRAME, 1.1 + 11 * GameRig::FRAME + 1e-9);
    }
}

// Follows one chicken from its shell to the wave's end. It passes through the controller's
// deferred list, enters the enemy layer on the next tick, and from then on is compared with its
// client twin.
TEST(WaveFlag, ABrokenShellFreesItsChickenATickLaterWhichWandersAlikeAndHoldsTheWave) {
    WaveHarness wave(20);
    ASSERT_TRUE(wave.build());
    GameController* gs = wave.serverController();
    GameController* gc = wave.clientController();
    const FlagBuilt b = findFlag(gs);
    ASSERT_EQ(b.members.size(), 5u);
    auto* shell = dynamic_cast<EggshellCoin*>(b.members[0][0]);
    ASSERT_NE(shell, nullptr);
    auto* chicken = dynamic_cast<Razizor*>(shell->content.get());
    ASSERT_NE(chicken, nullptr);
    const int32_t chickenUid = chicken->objectUID;
    // Row 0 on its knots.
    flagStepSheltered(wave, 175);
    // Taken before the shot, since the shell isn't read again after it. The 175 frames are 3.5 s:
    // about 1.3 s for the row's releases, 1 s of flight and 1 s of blending.
    const Vector place = shell->position;
    wave.onServer([&] { shell->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
    // Between the shot and the next tick the chicken is only in the deferred list, not in the
    // layer, so a walk over the layer alone would miss it.
    EXPECT_TRUE(gs->hasDeferredEnemies());
    EXPECT_NE(chicken->getParentObject(), gs->getLayer(LAYER_ENEMIES));
    flagStepSheltered(wave, 1);
    EXPECT_FALSE(gs->hasDeferredEnemies());
    ASSERT_EQ(chicken->getParentObject(), gs->getLayer(LAYER_ENEMIES));
    Razizor* twin = GameRig::twin<Razizor>(wave.client, chickenUid);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->getParentObject(), gc->getLayer(LAYER_ENEMIES));
    for (const Razizor* c : {static_cast<const Razizor*>(chicken), static_cast<const Razizor*>(twin)}) {
        EXPECT_NEAR(c->position.x, place.x, 8.0f);
        EXPECT_NEAR(c->position.y, place.y, 8.0f);
    }
    // Every other bird shot, the chicken spared: 18 s of legs, the same
    // points on both peers within x [-320, 320), y [-120, 192); the chicken
    // holds the wave and the barriers with it.
    std::vector<std::pair<float, float>> targets[2];
    for (int frame = 0; frame < 900; ++frame) {
        // Repeated every frame because the later rows are still releasing and each broken shell
        // frees another chicken a tick later.
        killFlagBlockers(wave, chickenUid);
        flagStepSheltered(wave, 1);
        ASSERT_EQ(gs->state, GC_PLAY) << frame;
        const Razizor* peers[2] = {chicken, twin};
        for (int k = 0; k < 2; ++k) {
            const auto* leg = dynamic_cast<const NavGotoBezierCustom*>(peers[k]->navigator->currentCommand.get());
            // A peer whose current command is no wander leg, or whose leg has no path yet, adds
            // nothing in this frame.
            if (!leg || leg->path.getSegmentCount() < 1) continue;
            Vector at, control;
            leg->path.getKnot(1, &at, &control);
            // A leg lasts many frames, so its end point is noted only when it changes. The points
            // are compared exactly, with no tolerance between the peers.
            if (targets[k].empty() || targets[k].back() != std::make_pair(at.x, at.y)) targets[k].push_back({at.x, at.y});
        }
    }
    EXPECT_GE(targets[0].size(), 3u);
    EXPECT_EQ(targets[0], targets[1]);
    for (const auto& [x, y] : targets[0]) {
        EXPECT_GE(x, -320.0f);
        EXPECT_LT(x, 320.0f);
        EXPECT_GE(y, -120.0f);
        EXPECT_LT(y, 192.0f);
    }
    EXPECT_EQ(WaveHarness::countLayers(*wave.server)["_a6f0d82f"], 6);
    // Put back among the waiting, it still holds the wave in the tick that
    // finds the enemy layer without blockers.
    wave.onServer([&] { gs->addEnemyDeferred(chicken); });
    EXPECT_TRUE(gs->hasDeferredEnemies());
    flagStepSheltered(wave, 1);
    EXPECT_EQ(gs->state, GC_PLAY);
    EXPECT_EQ(chicken->getParentObject(), gs->getLayer(LAYER_ENEMIES));
    ASSERT_TRUE(wave.killUntilEnd(300));
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveFlag, TheBarriersLeaveUnshotMoreThanTwoSecondsAfterTheLastBirdThenTheWaveEnds) {
    WaveHarness wave(20);
    ASSERT_TRUE(wave.build());
    GameController* gs = wave.serverController();
    const FlagBuilt b = findFlag(gs);
    ASSERT_EQ(b.members.size(), 5u);
    std::vector<Barrier5A2*> barriers;
    for (Enemy* m : b.members[4])
        if (auto* barrier = dynamic_cast<Barrier5A2*>(m)) barriers.push_back(barrier);
    ASSERT_EQ(barriers.size(), 6u);
    // The barriers are followed by UID because the pointers can't be used once they have left.
    std::vector<int32_t> uids;
    for (Barrier5A2* barrier : barriers) uids.push_back(barrier->objectUID);
    int lastBlocker = -1, kills = 0;
    int frame = 0;
    auto standing = [&] {
        int n = 0;
        for (int32_t uid : uids) {
            auto* barrier = GameRig::twin<Barrier5A2>(wave.server, uid);
            // A barrier counts as gone as soon as its destruction is requested, even if the lookup
            // still finds it.
            if (barrier && !barrier->bDestroyRequested) ++n;
        }
        return n;
    };
    for (; frame < 1500 && standing() > 0; ++frame) {
        const int live = killFlagBlockers(wave, 0);
        kills += live;
        // A freed chicken still waiting counts as a blocker too; otherwise the clock would start
        // at the shot that broke its shell.
        if (live > 0 || gs->hasDeferredEnemies()) lastBlocker = frame;
        flagStepSheltered(wave, 1);
        // Relies on the order of the state values: anything below GC_WAVEEND is still before the
        // end. It is checked after the step, so it also covers the frame in which the last barrier
        // goes.
        ASSERT_LT(gs->state, GC_WAVEEND) << frame;
    }
    ASSERT_EQ(standing(), 0);
    // 30 chicks, 18 chickens, 6 shells and the 6 chickens they freed.
    EXPECT_EQ(kills, 60);
    // The loop has already counted the frame in which the last barrier went. At 0.02 s a frame the
    // two bounds allow 101 to 124 frames since the last blocker.
    EXPECT_GT((frame - lastBlocker) * GameRig::FRAME, 2.0);
    EXPECT_LT((frame - lastBlocker) * GameRig::FRAME, 2.5);
    ASSERT_TRUE(wave.playUntilEnd(false, 200));
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
}
