// The spawner row at index 48: six portals sink in above the field and, at
// their shuffled start times, pour four bursts of four (chicks, chickens,
// pilots, shells with pilots inside) straight down and off the bottom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "engine/net/NetRootObject.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupSpawner.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"
#include "support/ReleasedSpawners.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Columns at -0.8, -0.48, -0.16, 0.16, 0.48, 0.8 of the 400 half-width.
const float kRowColumnX[6] = {-320, -192, -64, 64, 192, 320};

}  // namespace

// Checks the wave as built, before a single step is played: the release group first, then each
// spawner, then each spawner's sixteen members in index order. The two counters at the end prove
// that the loops reached everything.
TEST(WaveSpawnerRow, BuildsSixSinkingSpawnersOfSixteenFallingMembersWithPilotsInTheShells) {
    WaveHarness wave(48);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0xfeb430ebu);
    EXPECT_TRUE(w->bCleanSweep);
    // The pointers gathered here lead into the server's live objects. They can be followed
    // directly in this test because nothing is stepped after the build.
    const ReleasedSpawners b = findReleasedSpawners(wave.serverController());
    ASSERT_NE(b.release, nullptr);
    EXPECT_EQ(b.release->batchCount, 1);
    EXPECT_FALSE(b.release->bForceSpawnIfEmpty);
    EXPECT_EQ(b.release->separationDelayMin, 0.1);
    EXPECT_EQ(b.release->separationDelayMax, 0.1);
    ASSERT_EQ(b.spawners.size(), 6u);
    struct Kind {
        uint32_t classID;
        // A -1 marks a kind for which no style is expected. The three values are compared only
        // where the member casts to Razizor.
        int bodyStyle, faceStyle, lookMode;
    };
    // Chick, chicken, pilot chicken, egg shell by member index / 4.
    const Kind kinds[4] = {{0x04f73d02u, -1, -1, -1},
                           {0x1fba92f5u, Razizor::BODY_ZIGZAG, Razizor::FACE_PLAIN, 2},
                           {0xd688ca5du, 1, 1, 2},
                           {0xc7186ff0u, -1, -1, -1}};
    int members = 0, eggPilots = 0;
    for (size_t p = 0; p < 6; ++p) {
        SCOPED_TRACE(testing::Message() << "spawner " << p);
        const GroupSpawner* s = b.spawners[p];
        EXPECT_EQ(s->batchesPerCycle, 4);
        EXPECT_EQ(s->batchCount, 1);
        EXPECT_EQ(s->pauseDelay, 12.0);
        EXPECT_EQ(s->separationDelay, 0.5);
        EXPECT_TRUE(s->bLeavesAtWaveEnd);
        const Navigator* nav = s->navigator.get();
        // Having no time base, the sink's duration follows from its distance at 100 units per
        // second. It ends at y 192, which is 0.8 of the 240 half-height.
        const NavGotoPoint* sink = WaveTree::command<NavGotoPoint>(nav);
        ASSERT_NE(sink, nullptr);
        EXPECT_FALSE(sink->bTimeBased);
        EXPECT_EQ(sink->speed, 100.0f);
        EXPECT_EQ(sink->targetPoint.x, kRowColumnX[p]);
        EXPECT_EQ(sink->targetPoint.y, 192.0f);
        ASSERT_EQ(b.members[p].size(), 16u);
        for (int m = 0; m < 16; ++m) {
            SCOPED_TRACE(testing::Message() << "member " << m);
            Enemy* e = b.members[p][static_cast<size_t>(m)];
            ASSERT_NE(e, nullptr);
            // Integer division turns the member index into its burst: member 6 gives 6 / 4 = 1,
            // the second kind, and members 12 to 15 give 3, the shells.
            const Kind& k = kinds[m / 4];
            EXPECT_EQ(e->getRuntimeClass()->classID, k.classID);
            if (const auto* r = dynamic_cast<const Razizor*>(e)) {
                EXPECT_EQ(r->bodyStyle, k.bodyStyle);
                EXPECT_EQ(r->faceStyle, k.faceStyle);
                EXPECT_EQ(r->lookMode, k.lookMode);
                // Frames 0 to -15 by member index, kept as passed.
                EXPECT_EQ(r->bodyFrame, -m);
            }
            const Navigator* own = e->navigator.get();
            EXPECT_EQ(own->orientation, 0);
            std::vector<OqaBase*> queued = WaveTree::children(own);
            // The size is asserted first because both entries are indexed below. Their order
            // matters too: the fall has to stand before the kill, or the member would be removed
            // without falling.
            ASSERT_EQ(queued.size(), 2u);
            const auto* fall = dynamic_cast<const NavGotoPoint*>(queued[0]);
            ASSERT_NE(fall, nullptr);
            EXPECT_FALSE(fall->bTimeBased);
            EXPECT_EQ(fall->speed, 100.0f);
            EXPECT_EQ(fall->targetPoint.x, kRowColumnX[p]);
            // The fall keeps the spawner's own column, so only y changes: from 192 down to -276,
            // which is 1.15 half-heights below the centre.
            EXPECT_EQ(fall->targetPoint.y, -276.0f);
            EXPECT_NE(dynamic_cast<const NavKill*>(queued[1]), nullptr);
            // Counted before the shell test below, so that shells and plain members alike enter
            // the total.
            ++members;
            const auto* shell = dynamic_cast<const EggshellCoin*>(e);
            // Members 0 to 11 are done at this point. Only the last four of each spawner go on to
            // the checks of the pilot inside.
            if (!shell) continue;
            EXPECT_EQ(shell->coinType, 0);
            EXPECT_EQ(shell->scale.x, 0.8f);
            const auto* pilot = dynamic_cast<const RazizorPilot*>(shell->content.get());
            ASSERT_NE(pilot, nullptr);
            // While it is inside, the pilot is held through the shell's content and hangs under no
            // parent, so the member lists don't contain it and the 96 doesn't include it.
            EXPECT_EQ(pilot->getParentObject(), nullptr);
            EXPECT_EQ(pilot->bodyStyle, 1);
            // The pilot is given the index of its shell, so the frames here run from -12 to -15
            // and don't start again at 0.
            EXPECT_EQ(pilot->bodyFrame, -m);
            EXPECT_EQ(pilot->faceStyle, 1);
            EXPECT_EQ(pilot->lookMode, 2);
            EXPECT_EQ(pilot->navigator->orientation, 1);
            EXPECT_EQ(pilot->navigator->loopMode, 2);
            const NavGotoBezierCustom* flight = WaveTree::command<NavGotoBezierCustom>(pilot->navigator.get());
            ASSERT_NE(flight, nullptr);
            EXPECT_FALSE(flight->bTimeBased);
            EXPECT_EQ(flight->speed, 100.0f);
            EXPECT_FALSE(flight->bAbsolute);
            // The two corners are fractions of the half sizes, as bAbsolute is false. With 400 by
            // 240 they span x from -320 to 320 and y from 192 down to -120.
            EXPECT_EQ(flight->targetBoxA[0], -0.8f);
            EXPECT_EQ(flight->targetBoxA[1], 0.8f);
            EXPECT_EQ(flight->targetBoxB[0], 0.8f);
            EXPECT_EQ(flight->targetBoxB[1], -0.5f);
            EXPECT_EQ(flight->tangentLength, 200.0f);
            ++eggPilots;
        }
    }
    EXPECT_EQ(members, 96);
    // Six spawners with four shells each. A shell that failed its cast would slip through the
    // continue above without an error, and only this total would show it.
    EXPECT_EQ(eggPilots, 24);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

namespace {

// Frames from the build: each spawner's release, each member's release,
// where each member was last seen and when it was gone.
struct RowTimeline {
    // Indexed by spawner, with -1 for as long as the release hasn't been seen.
    std::vector<int> spawnerOut;
    // Indexed by spawner, then by member, with -1 until the event is seen.
    std::vector<std::vector<int>> memberOut, memberGone;
    // Starts at 1e9, far from any place on the field, so a member never seen out can't pass a
    // check of its last position.
    std::vector<std::vector<float>> lastY;
};

// Steps the wave and notes events until stop returns true or maxFrames is reached. Running out of
// frames isn't reported, so callers must check the entries they need for -1.
template <class Stop>
RowTimeline playRow(WaveHarness& wave, const ReleasedSpawners& b, Stop stop, int maxFrames) {
    RowTimeline t;
    t.spawnerOut.assign(b.spawners.size(), -1);
    std::vector<int32_t> spawnerUid;
    std::vector<std::vector<int32_t>> memberUid;
    for (size_t p = 0; p < b.spawners.size(); ++p) {
        // The UIDs are copied before the first step. Members are destroyed during play, after
        // which the pointers in b must not be followed, while a UID can be looked up again in each
        // frame.
        spawnerUid.push_back(b.spawners[p]->objectUID);
        memberUid.emplace_back();
        for (Enemy* e : b.members[p]) memberUid.back().push_back(e->objectUID);
        t.memberOut.emplace_back(b.members[p].size(), -1);
        t.memberGone.emplace_back(b.members[p].size(), -1);
        t.lastY.emplace_back(b.members[p].size(), 1e9f);
    }
    const int32_t releaseUid = b.release->objectUID;
    // Gives 0 both for an object that is gone and for one without a parent. The comparisons below
    // rely on no group or spawner having 0 as its UID.
    auto parentUid = [&](int32_t uid) {
        const OqaBase* o = wave.server->lookupObject(uid);
        const OqaBase* parent = o ? o->getParentObject() : nullptr;
        return parent ? parent->objectUID : 0;
    };
    // The stop test runs before the step, so it sees the timeline up to the previous frame and, at
    // frame 0, nothing but -1 entries.
    for (int frame = 0; frame < maxFrames && !stop(t, frame); ++frame) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
        for (size_t p = 0; p < spawnerUid.size(); ++p) {
            // A release shows as a change of parent: the spawner now hangs under the release
            // group. The test for a negative value keeps the first such frame.
            if (t.spawnerOut[p] < 0 && parentUid(spawnerUid[p]) == releaseUid) t.spawnerOut[p] = frame;
            for (size_t m = 0; m < memberUid[p].size(); ++m) {
                const auto* e = GameRig::twin<Enemy>(wave.server, memberUid[p][m]);
                // Members still waiting must be found by UID as well, otherwise they would be
                // noted as gone in the very first frame.
                if (!e) {
                    if (t.memberGone[p][m] < 0) t.memberGone[p][m] = frame;
                    continue;
                }
                if (t.memberOut[p][m] < 0 && parentUid(memberUid[p][m]) == spawnerUid[p]) t.memberOut[p][m] = frame;
                // Overwritten in each frame the member is out, so what remains is its place in the
                // last frame before its removal.
                if (t.memberOut[p][m] >= 0) t.lastY[p][m] = e->navigator->position.y;
            }
        }
    }
    return t;
}

// Seconds from the spawner's release to the member's, whole frames.
double sinceSpawner(const RowTimeline& t, size_t p, size_t m) {
    // Both entries must be set, since a -1 would silently count as a frame. With the spawner out
    // at frame 10 and the member at 210, the result is 200 frames of 20 ms, or 4 s.
    return (t.memberOut[p][m] - t.spawnerOut[p]) * GameRig::FRAME;
}

}  // namespace

TEST(WaveSpawnerRow, WhateverTheShuffleTheFirstDelaysAreFourToFourteenSecondsEachOnce) {
    std::vector<std::vector<int32_t>> orders;
    for (uint32_t seed : {3u, 77u, 2024u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        WaveHarness wave(48);
        // The seed is handed over before build(), so that each pass shuffles from its own known
        // state.
        wave.onServer([&] { wave.server->getRoot()->seedRandom(seed); });
        ASSERT_TRUE(wave.build());
        const ReleasedSpawners b = findReleasedSpawners(wave.serverController());
        ASSERT_EQ(b.spawners.size(), 6u);
        // Until every spawner's first chick is out.
        const RowTimeline t = playRow(
            wave, b,
            [](const RowTimeline& now, int) {
                // Member 0 stands for the first chick of its spawner. The limit of 900 frames is
                // 18 s, enough for the longest delay of 14 s and the spawners' own staggered
                // release.
                for (const auto& out : now.memberOut)
                    if (out[0] < 0) return false;
                return true;
            },
            900);
        std::vector<int32_t> delays;
        for (size_t p = 0; p < 6; ++p) {
            // A run that hit the frame limit leaves -1 here, which would make the differences
            // below meaningless.
            ASSERT_GE(t.spawnerOut[p], 0) << p;
            ASSERT_GE(t.memberOut[p][0], 0) << p;
            // The spawners 0.1 s apart, rounded up to whole 20 ms frames.
            if (p > 0) {
                const double gap = (t.spawnerOut[p] - t.spawnerOut[p - 1]) * GameRig::FRAME;
                EXPECT_GE(gap, 0.1 - 1e-9) << p;
                EXPECT_LE(gap, 0.12 + 1e-9) << p;
            }
            const double delay = sinceSpawner(t, p, 0);
            // Adding 0.5 before the cut rounds to the nearest second: 6.02 becomes 6. The check
            // that follows then allows little more than one frame of lateness, so 6.04 would fail.
            const auto whole = static_cast<int32_t>(delay + 0.5);
            EXPECT_NEAR(delay, whole, 0.021) << p;
            delays.push_back(whole);
        }
        // Stored before the sort, because the unsorted order is what the seeds are compared by at
        // the end.
        orders.push_back(delays);
        std::sort(delays.begin(), delays.end());
        // Comparing the whole sorted list catches a missing delay and a doubled one alike.
        EXPECT_EQ(delays, (std::vector<int32_t>{4, 6, 8, 10, 12, 14}));
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
    // The order is the shuffle's.
    ASSERT_EQ(orders.size(), 3u);
    // Two of the seeds may agree by chance among the 720 possible orders. Only three equal orders
    // count as a shuffle that does nothing.
    EXPECT_FALSE(orders[0] == orders[1] && orders[1] == orders[2]);
}

TEST(WaveSpawnerRow, BurstsOfFourFallOffTheBottomUnshotAndTheWaveEndsWithoutABonus) {
    WaveHarness wave(48);
    ASSERT_TRUE(wave.build());
    const ReleasedSpawners b = findReleasedSpawners(wave.serverController());
    ASSERT_EQ(b.spawners.size(), 6u);
    GameController* gc = wave.serverController();
    // The run goes on in both the create and the play state, so a controller still creating the
    // wave doesn't end it at once. The limit is 80 s; the slowest member needs about 61 s: 14 + 42
    // + 4.68.
    const RowTimeline t = playRow(
        wave, b, [&](const RowTimeline&, int) { return gc->state != GC_PLAY && gc->state != GC_WAVECREATE; }, 4000);
    // One burst takes three gaps of 0.5 s and is followed by the pause of 12 s, which puts the
    // next start 13.5 s later.
    const double bursts[4] = {0.0, 13.5, 27.0, 40.5};
    for (size_t p = 0; p < 6; ++p) {
        SCOPED_TRACE(testing::Message() << "spawner " << p);
        ASSERT_EQ(t.memberOut[p].size(), 16u);
        for (size_t m = 0; m < 16; ++m) ASSERT_GE(t.memberOut[p][m], 0) << m;
        // Measuring from the spawner's own first member keeps the check independent of the delay
        // the shuffle gave it.
        const double first = sinceSpawner(t, p, 0);
        for (size_t m = 0; m < 16; ++m) {
            SCOPED_TRACE(testing::Message() << "member " << m);
            // T, T + 13.5, T + 27, T + 40.5, each burst's four 0.5 s apart.
            const double expected = first + bursts[m / 4] + 0.5 * static_cast<double>(m % 4);
            // Each release can come up to a frame late and the lateness adds up, so the allowance
            // grows from 0.021 s for member 0 to 0.336 s for member 15. Member 6, for example, is
            // due 13.5 + 1.0 s after the first.
            EXPECT_NEAR(sinceSpawner(t, p, m), expected, 0.021 * (1 + static_cast<double>(m)));
            // Removed at 1.15 half-heights below the centre line.
            ASSERT_GE(t.memberGone[p][m], 0);
            // At 100 units per second a member moves 2 units a frame, so its last seen place may
            // be one such move short of the target.
            EXPECT_NEAR(t.lastY[p][m], -276.0f, 2.01f);
            // 468 units down at 100 per second.
            EXPECT_NEAR((t.memberGone[p][m] - t.memberOut[p][m]) * GameRig::FRAME, 4.68, 0.05);
        }
    }
    EXPECT_EQ(wave.kills, 0);
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    // The flag stays false although all 96 members got away, so leaving by the bottom edge is not
    // what sets it.
    EXPECT_FALSE(w->bCleanSweepLost);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveSpawnerRow, TheCleanSweepPaysOnlyWhenEveryMemberAndFreedPilotWasShot) {
    struct Case {
        bool bSpareOne;
        bool bPaid;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.bSpareOne ? "one falls off" : "all shot");
        WaveHarness wave(48);
        ASSERT_TRUE(wave.build());
        const ReleasedSpawners b = findReleasedSpawners(wave.serverController());
        ASSERT_EQ(b.members.size(), 6u);
        // Member 6 is a chicken of the second burst with nothing inside, so sparing it costs
        // exactly one kill. A spared shell would also keep its pilot from being shot.
        if (c.bSpareOne) wave.spared.insert(b.members[5][6]->objectUID);
        ASSERT_TRUE(wave.killUntilEnd(4000));
        // 96 members and the 24 pilots their shells freed.
        EXPECT_EQ(wave.kills, c.bSpareOne ? 119 : 120);
        EXPECT_EQ(wave.bCleanSweepPaid, c.bPaid);
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
        EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}
