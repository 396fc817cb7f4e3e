// The highway wave (index 65) played in the wave harness: a swaying road
// anchor and four lanes released at once, from slow shells with chick
// saucers at the top to a fast stream of chicks at the bottom, all driving
// to the right and leaving there.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Plain pointers into the tree the server built, owning nothing. They are good for checks right
// after the build. Tests that go on stepping the wave copy objectUIDs out of them first, because
// shot or departed vehicles are removed.
struct HighwayBuilt {
    DummyEnemy* road = nullptr;
    GroupDelay* lanes[4] = {};
    // Per lane, its vehicles: out first, then those waiting.
    std::vector<Enemy*> vehicles[4];
};

// Relies on the order of the enemy layer's children, the road first and then the lanes from top to
// bottom. Any other child count gives back a null road and empty vehicle lists, which the callers'
// first assertions catch.
HighwayBuilt findHighway(GameController* gc) {
    HighwayBuilt b;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    if (top.size() != 5) return b;
    b.road = dynamic_cast<DummyEnemy*>(top[0]);
    for (size_t l = 0; l < 4; ++l) {
        b.lanes[l] = dynamic_cast<GroupDelay*>(top[l + 1]);
        // A child that is no GroupDelay leaves its lane null and its list empty, so the size
        // checks fail instead of a null lane being read.
        if (!b.lanes[l]) continue;
        for (OqaBase* v : WaveTree::members(b.lanes[l], b.lanes[l]->pReserve.get()))
            b.vehicles[l].push_back(dynamic_cast<Enemy*>(v));
    }
    return b;
}

// Vehicles waiting in the server's lane of the UID (0 once the lane is gone).
int highwayWaiting(WaveHarness& wave, int32_t laneUid) {
    // The lane is looked up afresh on each call since it can vanish between frames. A lane that
    // vanishes together with its last release still shows as a drop to 0.
    const auto* lane = GameRig::twin<GroupDelay>(wave.server, laneUid);
    return lane ? static_cast<int>(WaveTree::children(lane->pReserve.get()).size()) : 0;
}

// Per lane: class, vehicles, height, speed, release spacing, hit points at planet 6.
struct HighwayLaneRow {
    uint32_t classID;
    size_t vehicles;
    float y;
    float speed;
    // Seconds between two releases, used as both minimum and maximum delay, so nothing about the
    // timing is random.
    double spacing;
    int32_t hitPoints;
    // Seconds from the start to the lane's last release, (vehicles - 1) * spacing: 2 * 16 = 32 for
    // lane 0 and 95 * 0.5 = 47.5 for lane 3.
    double lastRelease;
};
const HighwayLaneRow kHighwayLaneRows[4] = {{0xc7186ff0, 3, 140, 50, 16.0, 1700, 32.0},
                           {0xd688ca5d, 6, 90, 100, 8.0, 875, 40.0},
                           {0x1fba92f5, 24, 30, 200, 2.0, 700, 46.0},
                           {0x04f73d02, 96, -40, 400, 0.5, 350, 47.5}};

}  // namespace

TEST(Wave4LaneHighway, BuildsASwayingRoadAndFourLanesOfVehiclesDrivingRight) {
    WaveHarness wave(65);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0x9b72c038u);
    EXPECT_TRUE(w->bCleanSweep);
    const HighwayBuilt b = findHighway(wave.serverController());
    ASSERT_NE(b.road, nullptr);
    const Navigator* anchor = b.road->navigator.get();
    EXPECT_EQ(anchor->orientation, 4);
    EXPECT_EQ(anchor->loopMode, 1);
    const NavGotoBezier* sway = WaveTree::command<NavGotoBezier>(anchor);
    ASSERT_NE(sway, nullptr);
    EXPECT_TRUE(sway->bTimeBased);
    EXPECT_EQ(sway->speed, 0.125f);
    EXPECT_EQ(sway->pAttachedFormation.get(), nullptr);
    ASSERT_EQ(sway->path.getSegmentCount(), 2);
    // Each row is a knot's x and y, then its arm's x and y. The anchor swings between x 25 and
    // -25, and both arms point down.
    const float knots[2][4] = {{25, 0, 0, -50}, {-25, 0, 0, -50}};
    for (int k = 0; k < 2; ++k) {
        Vector at, arm;
        sway->path.getKnot(k, &at, &arm);
        EXPECT_EQ(at.x, knots[k][0]);
        EXPECT_EQ(at.y, knots[k][1]);
        EXPECT_EQ(arm.x, knots[k][2]);
        EXPECT_EQ(arm.y, knots[k][3]);
    }
    for (size_t l = 0; l < 4; ++l) {
        SCOPED_TRACE(testing::Message() << "lane " << l);
        const HighwayLaneRow& row = kHighwayLaneRows[l];
        ASSERT_NE(b.lanes[l], nullptr);
        EXPECT_EQ(b.lanes[l]->batchCount, 1);
        EXPECT_FALSE(b.lanes[l]->bForceSpawnIfEmpty);
        EXPECT_EQ(b.lanes[l]->separationDelayMin, row.spacing);
        EXPECT_EQ(b.lanes[l]->separationDelayMax, row.spacing);
        ASSERT_EQ(b.vehicles[l].size(), row.vehicles);
        for (size_t i = 0; i < row.vehicles; ++i) {
            SCOPED_TRACE(i);
            const Enemy* v = b.vehicles[l][i];
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->getRuntimeClass()->classID, row.classID);
            EXPECT_EQ(v->hitPoints, row.hitPoints);
            const Navigator* nav = v->navigator.get();
            EXPECT_EQ(nav->orientation, 1);
            // The command before the current one holds the starting place, x -480. The drive then
            // ends at x 480, so every vehicle covers 960 units.
            const auto* wait = dynamic_cast<const NavStatic*>(nav->previousCommand.get());
            ASSERT_NE(wait, nullptr);
            EXPECT_EQ(wait->targetPosition.x, -480.0f);
            EXPECT_EQ(wait->targetPosition.y, row.y);
            const NavGotoPoint* drive = WaveTree::command<NavGotoPoint>(nav);
            ASSERT_NE(drive, nullptr);
            // Not time based, so speed is in units per second: lane 0 needs 960 / 50 = 19.2 s to
            // cross.
            EXPECT_FALSE(drive->bTimeBased);
            EXPECT_EQ(drive->speed, row.speed);
            EXPECT_EQ(drive->targetPoint.x, 480.0f);
            EXPECT_EQ(drive->targetPoint.y, row.y);
            // Tied to the road anchor, the drive's points shift with its sway, so a vehicle's x
            // can be up to 25 off the plain distance driven.
            EXPECT_EQ(drive->pAttachedFormation.get(), b.road);
            EXPECT_EQ(WaveTree::childrenOf<NavKill>(nav).size(), 1u);
            // This cast only filters: other vehicles skip the block, their class having been
            // pinned by the classID check above.
            if (const auto* r = dynamic_cast<const Razizor*>(v)) {
                EXPECT_EQ(r->bodyStyle, l == 1 ? 1 : 0);
                // Frames count up with the place in the lane, so this also checks that the
                // vehicles are listed in release order.
                EXPECT_EQ(r->bodyFrame, static_cast<int32_t>(i));
                EXPECT_EQ(r->faceStyle, l == 1 ? 1 : 0);
                EXPECT_EQ(r->lookMode, 2);
            }
            if (const auto* shell = dynamic_cast<const EggshellCoin*>(v)) {
                EXPECT_EQ(shell->scale.x, 0.8f);
                // The saucer already exists inside the unbroken shell, with its own hit points and
                // navigator, and so can be checked before the shell is broken.
                const auto* saucer = dynamic_cast<const UfoSaucerChick*>(shell->content.get());
                ASSERT_NE(saucer, nullptr);
                EXPECT_EQ(saucer->hitPoints, 1700);
                EXPECT_EQ(saucer->navigator->orientation, 2);
                EXPECT_EQ(saucer->navigator->loopMode, 2);
                const NavGotoBezierCustom* escape = WaveTree::command<NavGotoBezierCustom>(saucer->navigator.get());
                ASSERT_NE(escape, nullptr);
                EXPECT_FALSE(escape->bTimeBased);
                EXPECT_EQ(escape->speed, 100.0f);
                // Box corners are fractions of the half field, 400 by 240. They give x from -320
                // to 320 and y from 0.8 * 240 = 192 down to -0.5 * 240 = -120, the bounds the
                // roaming test expects.
                EXPECT_EQ(escape->targetBoxA[0], -0.8f);
                EXPECT_EQ(escape->targetBoxA[1], 0.8f);
                EXPECT_EQ(escape->targetBoxB[0], 0.8f);
                EXPECT_EQ(escape->targetBoxB[1], -0.5f);
                EXPECT_EQ(escape->tangentLength, 200.0f);
            }
        }
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave4LaneHighway, ABrokenShellFreesItsSaucerToRoamAndVehiclesCrossAtTheirLanesSpeeds) {
    WaveHarness wave(65);
    ASSERT_TRUE(wave.build());
    const HighwayBuilt b = findHighway(wave.serverController());
    ASSERT_EQ(b.vehicles[0].size(), 3u);
    GameController* gc = wave.serverController();
    // The first vehicle of lanes 1 to 3 and the third chick: release to gone.
    const Enemy* tracked[4] = {b.vehicles[1][0], b.vehicles[2][0], b.vehicles[3][0], b.vehicles[3][2]};
    // Seconds for 960 units at the lane's speed: 960 / 100 = 9.6, 960 / 200 = 4.8 and 960 / 400 =
    // 2.4. The third chick comes out later than the first but must take just as long.
    const double crossing[4] = {9.6, 4.8, 2.4, 2.4};
    int out[4] = {-1, -1, -1, -1}, gone[4] = {-1, -1, -1, -1};
    int32_t uids[4];
    // Taken before the first step, as the tracked pointers must not be followed once their
    // vehicles have been removed.
    for (int k = 0; k < 4; ++k) uids[k] = tracked[k]->objectUID;
    const int32_t shellUid = b.vehicles[0][0]->objectUID;
    // The cast counts on lane 0 holding shells, which the build test checks. The saucer keeps this
    // UID when it leaves the shell, so one lookup serves before and after.
    const int32_t saucerUid = static_cast<const EggshellCoin*>(b.vehicles[0][0])->content->objectUID;
    // A set, so a leg seen over many frames counts once and its size tells how many different
    // targets were flown to.
    std::set<std::pair<float, float>> targets;
    for (int frame = 0; frame < 1000; ++frame) {
        WaveHarness::shelterShips(gc);
        // The first shell broken 4 s in, over the field's left part.
        if (frame == 200) {
            auto* shell = GameRig::twin<Enemy>(wave.server, shellUid);
            ASSERT_NE(shell, nullptr);
            // After 4 s at 50 units a second the shell is at -480 + 200 = -280, and the tolerance
            // of 25 is the road's sway.
            EXPECT_NEAR(shell->position.x, -280.0f, 25.0f);
            // The damage far exceeds the shell's 1700 hit points, so one hit breaks it. It lands
            // before this frame's step.
            wave.onServer([&] { shell->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
        }
        wave.step();
        for (int k = 0; k < 4; ++k) {
            auto* v = GameRig::twin<Enemy>(wave.server, uids[k]);
            // A vehicle still waiting in its lane can already be found by UID, so the first frame
            // it is tangible counts as its release. Requiring that before noting it gone keeps an
            // early failed lookup from passing as a departure.
            if (out[k] < 0 && v && !v->bIntangible) out[k] = frame;
            if (gone[k] < 0 && out[k] >= 0 && !v) gone[k] = frame;
        }
        if (auto* saucer = GameRig::twin<UfoSaucerChick>(wave.server, saucerUid))
            if (const auto* leg = dynamic_cast<const NavGotoBezierCustom*>(saucer->navigator->currentCommand.get()))
                if (leg->path.getSegmentCount() >= 1) {
                    Vector at, arm;
                    // Knot 1 is the end of the leg's first segment and exists only when there is a
                    // segment, hence the count check.
                    leg->path.getKnot(1, &at, &arm);
                    targets.insert({at.x, at.y});
                }
    }
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_GE(gone[k], 0);
        // Both ends are whole frames, so the tolerance leaves room for about two frames of 0.02 s.
        EXPECT_NEAR((gone[k] - out[k]) * GameRig::FRAME, crossing[k], 0.05);
    }
    // The saucer left the road for the enemy layer and flew leg after leg
    // within x [-320, 320), y [-120, 192).
    auto* saucer = GameRig::twin<UfoSaucerChick>(wave.server, saucerUid);
    ASSERT_NE(saucer, nullptr);
    EXPECT_EQ(saucer->getParentObject(), gc->getLayer(LAYER_ENEMIES));
    EXPECT_EQ(GameRig::twin<Enemy>(wave.server, shellUid), nullptr);
    // Several different end points show that a new target is picked after each leg rather than one
    // leg being repeated.
    EXPECT_GE(targets.size(), 3u);
    for (const auto& [x, y] : targets) {
        EXPECT_GE(x, -320.0f);
        EXPECT_LT(x, 320.0f);
        EXPECT_GE(y, -120.0f);
        EXPECT_LT(y, 192.0f);
    }
    EXPECT_NE(wave.twinOnClient(saucer), nullptr);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave4LaneHighway, LanesReleaseUntilTheirLastVehicleAndTheCleanSweepPaysOnlyWhenNothingGotAway) {
    struct Case {
        bool bSpareLastShell;
        int kills;
        bool bPaid;
        // The wave's end after the start, seconds.
        double end;
    };
    // Shot: 129 vehicles, 3 saucers, their 3 wrecks and 3 chicks. Spared:
    // the last shell drives off with its saucer at 32 + 19.2 s.
    const Case cases[] = {{false, 138, true, 47.5}, {true, 134, false, 51.2}};
    // Sparing the last shell costs four kills, 138 - 4 = 134: the shell, its saucer, the wreck and
    // the chick. The wave then also has to wait for that shell to drive off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bSpareLastShell ? "last shell spared" : "all shot");
        WaveHarness wave(65);
        // Frames of 1/64 s fall on every release spacing.
        wave.frameLength = 1.0 / 64.0;
        ASSERT_TRUE(wave.build());
        const HighwayBuilt b = findHighway(wave.serverController());
        ASSERT_EQ(b.vehicles[0].size(), 3u);
        int32_t shellUids[3], saucerUids[3];
        for (size_t i = 0; i < 3; ++i) {
            shellUids[i] = b.vehicles[0][i]->objectUID;
            saucerUids[i] = static_cast<const EggshellCoin*>(b.vehicles[0][i])->content->objectUID;
        }
        int lastOut[4] = {-1, -1, -1, -1}, before[4];
        int32_t laneUids[4];
        for (int l = 0; l < 4; ++l) {
            laneUids[l] = b.lanes[l]->objectUID;
            // The starting count is needed so that the first comparison in the loop sees a real
            // drop and not an unset value.
            before[l] = highwayWaiting(wave, laneUids[l]);
        }
        int frame = 0;
        bool bEnded = false;
        // 4000 frames of 1/64 s are 62.5 s, past the later expected end of 51.2 s, so a wave that
        // never finishes fails the assertion below instead of hanging.
        for (; frame < 4000 && !bEnded; ++frame) {
            // Shells are shot once on screen, so that their saucers' wrecks
            // start where they can be shot too.
            for (size_t i = 0; i < 3; ++i) {
                const auto* shell = GameRig::twin<Enemy>(wave.server, shellUids[i]);
                // Shells start at x -480 and do 50 units a second, so each stays spared for about
                // 2 s after its release, give or take the sway. The third stays spared throughout
                // in the second case.
                const bool bSpared = (c.bSpareLastShell && i == 2) || (shell && shell->position.x < -380.0f);
                if (bSpared)
                    wave.spared.insert(shellUids[i]);
                else
                    wave.spared.erase(shellUids[i]);
            }
            // Playing a single frame per call lets the spared set be brought up to date before the
            // next shots.
            bEnded = wave.playUntilEnd(true, 1);
            for (int l = 0; l < 4 && !bEnded; ++l) {
                const int now = highwayWaiting(wave, laneUids[l]);
                // Overwritten at each drop, so it ends up holding the frame of the lane's last
                // release.
                if (now < before[l]) lastOut[l] = frame;
                before[l] = now;
            }
        }
        ASSERT_TRUE(bEnded);
        for (int l = 0; l < 4; ++l) {
            SCOPED_TRACE(l);
            EXPECT_EQ(before[l], 0);
            // Frame numbers start at 0, so frame f ends at (f + 1) / 64 s: a release at 47.5 s
            // falls in frame 3039. The tolerance is a little over one frame.
            EXPECT_NEAR((lastOut[l] + 1) * wave.frameLength, kHighwayLaneRows[l].lastRelease, 0.02);
        }
        // The loop still increments after the frame that ended the wave, so here frame is the
        // number of frames played and needs no + 1.
        EXPECT_NEAR(frame * wave.frameLength, c.end, 0.1);
        EXPECT_EQ(wave.kills, c.kills);
        EXPECT_EQ(wave.bCleanSweepPaid, c.bPaid);
        // The bonus pays for every kill the wave counted.
        EXPECT_EQ(wave.serverController()->getAwards().waveStats.enemiesKilled.get(), c.kills);
        // A shell that got away took its saucer along on both peers.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(GameRig::twin<Enemy>(wave.server, saucerUids[i]), nullptr);
            EXPECT_EQ(GameRig::twin<Enemy>(wave.client, saucerUids[i]), nullptr);
        }
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}
