// The armoured division at index 81: ten sphere ships, released one at a
// time, enter above the top edge, roam three random points and dive out
// through the bottom edge, where they are removed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "engine/net/NetRootObject.h"
#include "game/controller/GameController.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/SphereShip5.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierFromHere.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"
#include "support/AnyDrawAllowed.h"
#include "support/GameRig.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// The pointers are borrowed from the server's tree. Once the wave is stepped a ship may be
// destroyed, so tests that play on keep UIDs instead.
struct Division {
    GroupDelay* release = nullptr;
    std::vector<SphereShip5*> ships;
};

// The one release group and its ships in creation order (out, then waiting).
Division findDivision(GameController* gc) {
    Division d;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    // The layer must hold exactly one object and it must be a GroupDelay. Otherwise release stays
    // null and ships empty, which the callers' assertions on ten ships catch.
    if (top.size() != 1 || !(d.release = dynamic_cast<GroupDelay*>(top[0]))) return d;
    for (OqaBase* m : WaveTree::members(d.release, d.release->pReserve.get()))
        if (auto* ship = dynamic_cast<SphereShip5*>(m)) d.ships.push_back(ship);
    return d;
}

// Returns the knot's place and writes its tangent through the pointer; callers that need only the
// place pass null. Knot 0 is the start of a move and knot 1 its end.
Vector knotOf(const NavGotoBezier* move, int32_t index, Vector* tangent) {
    Vector at;
    move->path.getKnot(index, &at, tangent);
    return at;
}

}  // namespace

TEST(WaveSphereships, BuildsTenShipsAboveTheTopEdgeWithThreeRoamsAnExitAndAnEndFromTwentyDraws) {
    WaveHarness wave(81);
    // A known seed lets the end of this test replay the same draws with a generator of its own.
    wave.onServer([&] { wave.server->getRoot()->seedRandom(7); });
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0x9c076f61u);
    EXPECT_TRUE(w->bCleanSweep);
    // The first ship is out at once; nine wait in the group's reserve.
    EXPECT_EQ(wave.countsAfterBuild, (WaveHarness::Counts{{"_a78b27bc", 1}, {"_c35603b0", 1}}));
    const Division d = findDivision(wave.serverController());
    ASSERT_NE(d.release, nullptr);
    EXPECT_EQ(d.release->batchCount, 1);
    // With this set, the next ship needn't wait out its delay once no ship is left in play. The
    // two tests below depend on that.
    EXPECT_TRUE(d.release->bForceSpawnIfEmpty);
    EXPECT_EQ(d.release->separationDelayMin, 1.0);
    EXPECT_EQ(d.release->separationDelayMax, 10.0);
    ASSERT_EQ(d.ships.size(), 10u);
    // Entry, then exit, per ship in creation order.
    std::vector<float> drawn;
    for (size_t i = 0; i < d.ships.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "ship " << i);
        const Navigator* nav = d.ships[i]->navigator.get();
        EXPECT_EQ(nav->orientation, 5);
        // The entry is the navigator's previous command and not part of its queue, which is why
        // the queue holds five commands and not six.
        const auto* entry = dynamic_cast<const NavStatic*>(nav->previousCommand.get());
        ASSERT_NE(entry, nullptr);
        EXPECT_GE(entry->targetPosition.x, -480.0f);
        EXPECT_LT(entry->targetPosition.x, 480.0f);
        EXPECT_EQ(entry->targetPosition.y, 312.0f);
        // Minus a quarter turn, so the ship points straight down as it enters from above.
        EXPECT_EQ(entry->targetAngle, -1.5707964f);
        drawn.push_back(entry->targetPosition.x);
        const std::vector<OqaBase*> queued = WaveTree::children(nav);
        ASSERT_EQ(queued.size(), 5u);
        for (size_t r = 0; r < 3; ++r) {
            // A roam holds only the box for its target at this stage; the point itself shows up
            // when the move runs. The build's twenty draws are therefore ten entries and ten
            // exits.
            const auto* roam = dynamic_cast<const NavGotoBezierCustom*>(queued[r]);
            ASSERT_NE(roam, nullptr) << r;
            EXPECT_FALSE(roam->bTimeBased);
            EXPECT_EQ(roam->speed, 100.0f);
            EXPECT_FALSE(roam->bAbsolute);
            EXPECT_EQ(roam->targetBoxA[0], -0.9f);
            EXPECT_EQ(roam->targetBoxA[1], 0.9f);
            EXPECT_EQ(roam->targetBoxB[0], 0.9f);
            EXPECT_EQ(roam->targetBoxB[1], -0.6f);
            EXPECT_EQ(roam->tangentLength, 200.0f);
        }
        const auto* exit = dynamic_cast<const NavGotoBezierFromHere*>(queued[3]);
        ASSERT_NE(exit, nullptr);
        EXPECT_FALSE(exit->bTimeBased);
        EXPECT_EQ(exit->speed, 100.0f);
        EXPECT_EQ(exit->startTangentLength, 200.0f);
        // One segment means two knots, so the indices 0 and 1 used below both exist.
        ASSERT_EQ(exit->path.getSegmentCount(), 1);
        Vector tangent;
        // The placeholder until the exit begins.
        EXPECT_EQ(knotOf(exit, 0, &tangent), Vector(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(tangent, Vector(1.0f, 0.0f, 0.0f));
        const Vector out = knotOf(exit, 1, &tangent);
        EXPECT_GE(out.x, -480.0f);
        EXPECT_LT(out.x, 480.0f);
        EXPECT_EQ(out.y, -312.0f);
        // The end tangent points straight down, so the ship crosses the bottom edge vertically
        // whatever its exit column.
        EXPECT_EQ(tangent, Vector(0.0f, -100.0f, 0.0f));
        drawn.push_back(out.x);
        EXPECT_NE(dynamic_cast<const NavKill*>(queued[4]), nullptr);
    }
    // The same generator from the same seed: the game flow draws a few
    // numbers first; then the build's twenty, one after another, each in
    // [0, 960) from -480.
    AnyDrawAllowed anyDraw;
    NetRandom same;
    same.seed(7);
    // How many numbers were drawn before the build isn't fixed here, so the first entry is
    // searched for among the next 100 draws. Exact equality works because the same float
    // arithmetic is repeated.
    int first = -1;
    for (int draw = 0; draw < 100 && first < 0; ++draw)
        if (-480.0f + same.getF(960.0f) == drawn[0]) first = draw;
    ASSERT_GE(first, 0);
    // The search stopped right after its match, so the next draw belongs to drawn[1]. One extra
    // draw anywhere between the twenty would shift the rest and fail.
    for (size_t k = 1; k < drawn.size(); ++k) EXPECT_EQ(-480.0f + same.getF(960.0f), drawn[k]) << k;
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveSphereships, UnshotShipsRoamThreePointsDiveOutAtTheBottomAndAreRemovedWithoutABonus) {
    WaveHarness wave(81);
    ASSERT_TRUE(wave.build());
    GameController* gc = wave.serverController();
    const Division d = findDivision(gc);
    ASSERT_EQ(d.ships.size(), 10u);
    // What is noted of one ship during play. It holds copies, as the ship and its commands are
    // gone by the time the checks run.
    struct Track {
        int32_t uid = 0;
        float exitX = 0.0f;
        int out = -1, gone = -1;
        Vector entry, lastSeen;
        std::vector<Vector> roamStarts, roamTargets;
        // Used to notice a change of command by comparing addresses, not to read from the command
        // later.
        const NavCommand* running = nullptr;
        bool bExitBegun = false;
        Vector exitStart, exitTangent, placeAtExit;
        float headingAtExit = 0.0f;
    };
    std::vector<Track> t(d.ships.size());
    for (size_t i = 0; i < d.ships.size(); ++i) {
        // UID, exit column and entry are all taken before the first step, while each ship still
        // has its full queue and can be reached by pointer.
        t[i].uid = d.ships[i]->objectUID;
        const auto* exit = WaveTree::command<NavGotoBezierFromHere>(d.ships[i]->navigator.get());
        ASSERT_NE(exit, nullptr);
        // The end of the exit is fixed from the build on. Its start is only a placeholder until
        // the move begins, so that is read during play.
        t[i].exitX = knotOf(exit, 1, nullptr).x;
        const auto* entry = dynamic_cast<const NavStatic*>(d.ships[i]->navigator->previousCommand.get());
        ASSERT_NE(entry, nullptr);
        t[i].entry = entry->targetPosition;
    }
    const int32_t releaseUid = d.release->objectUID;
    // Ships out and not yet gone in the frame before a release.
    std::vector<int> outBefore(d.ships.size(), -1);
    int frame = 0;
    // Ends when the wave is over or after 9000 frames, which is 180 s. The state check after the
    // loop tells the two apart.
    for (; frame < 9000 && (gc->state == GC_PLAY || gc->state == GC_WAVECREATE); ++frame) {
        int alive = 0;
        // Counted before the step, so a ship that disappears in the same frame as a release still
        // counts as out. Each true condition adds 1.
        for (const Track& s : t) alive += s.out >= 0 && s.gone < 0;
        WaveHarness::shelterShips(gc);
        wave.step();
        for (size_t i = 0; i < t.size(); ++i) {
            Track& s = t[i];
            auto* ship = GameRig::twin<SphereShip5>(wave.server, s.uid);
            if (!ship) {
                // Needs an earlier release, so a ship that was never seen out keeps -1 and fails
                // the later assertion.
                if (s.out >= 0 && s.gone < 0) s.gone = frame;
                continue;
            }
            const OqaBase* parent = ship->getParentObject();
            if (s.out < 0 && parent && parent->objectUID == releaseUid) {
                s.out = frame;
                outBefore[i] = alive;
            }
            if (s.out < 0) continue;
            const Navigator* nav = ship->navigator.get();
            const NavCommand* running = nav->currentCommand.get();
            // Knots are read in the first frame a command is seen running, because the starting
            // point is only known once the move has begun. Each roam thus adds exactly one start
            // and one target.
            if (running != s.running) {
                if (const auto* roam = dynamic_cast<const NavGotoBezierCustom*>(running)) {
                    s.roamStarts.push_back(knotOf(roam, 0, nullptr));
                    s.roamTargets.push_back(knotOf(roam, 1, nullptr));
                }
                if (const auto* exit = dynamic_cast<const NavGotoBezierFromHere*>(running)) {
                    s.bExitBegun = true;
                    s.exitStart = knotOf(exit, 0, &s.exitTangent);
                    // lastSeen still holds the previous frame's position here, as it is updated
                    // further down. That gives the place where the last roam left the ship; moving
                    // the update up would lose it.
                    s.placeAtExit = s.lastSeen;
                }
                s.running = running;
            }
            s.lastSeen = nav->position;
        }
    }
    EXPECT_NE(gc->state, GC_PLAY);
    for (size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "ship " << i);
        const Track& s = t[i];
        ASSERT_GE(s.out, 0);
        ASSERT_GE(s.gone, 0);
        // The first roam leaves from the entry, 1.3 half-heights up.
        ASSERT_EQ(s.roamTargets.size(), 3u);
        // (Paths keep their knots at half precision: 0.25 at these sizes.)
        EXPECT_NEAR(s.roamStarts[0].x, s.entry.x, 0.25f);
        // Exact equality holds here because 312 is a multiple of the 0.25 step and so survives the
        // rounding.
        EXPECT_EQ(s.roamStarts[0].y, 312.0f);
        // Three targets within x [-360, 360), y [-144, 216).
        for (const Vector& p : s.roamTargets) {
            EXPECT_GE(p.x, -360.0f);
            EXPECT_LT(p.x, 360.0f);
            EXPECT_GE(p.y, -144.0f);
            EXPECT_LT(p.y, 216.0f);
        }
        // The exit leaves from where the last roam ended, 200 units along the heading.
        ASSERT_TRUE(s.bExitBegun);
        // The ship covers 2 units a frame at its speed of 100 per second, and the stored knot may
        // be off by up to 0.25; 2.5 leaves room for both.
        EXPECT_NEAR(s.exitStart.x, s.placeAtExit.x, 2.5f);
        EXPECT_NEAR(s.exitStart.y, s.placeAtExit.y, 2.5f);
        EXPECT_NEAR(std::hypot(s.exitTangent.x, s.exitTangent.y), 200.0f, 0.01f);
        // Removed at the exit's end, 1.3 half-heights below the centre.
        EXPECT_NEAR(s.lastSeen.x, s.exitX, 2.5f);
        EXPECT_NEAR(s.lastSeen.y, -312.0f, 2.5f);
        if (i == 0) continue;
        // 1 to 10 s after the one before, or at once when none was out.
        const double gap = (s.out - t[i - 1].out) * GameRig::FRAME;
        // With no ship out, the release may come at any moment, so only the upper limit can be
        // checked. For example, a gap of 0.3 s is right here but wrong in the other branch.
        if (outBefore[i] == 0) {
            EXPECT_LE(gap, 10.0 + 0.021);
        } else {
            EXPECT_GE(gap, 1.0 - 1e-9);
            // The extra 0.021 s covers a release that falls due between two frames and happens in
            // the later one.
            EXPECT_LE(gap, 10.0 + 0.021);
        }
    }
    EXPECT_EQ(wave.kills, 0);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveSphereships, ShootingEveryShipReleasesTheNextAtOnceAndPaysTheCleanSweep) {
    struct Case {
        bool bSpareLast;
        int kills;
        bool bPaid;
    };
    for (const Case& c : {Case{false, 10, true}, Case{true, 9, false}}) {
        SCOPED_TRACE(c.bSpareLast ? "the last ship spared" : "all shot");
        WaveHarness wave(81);
        ASSERT_TRUE(wave.build());
        GameController* gc = wave.serverController();
        const Division d = findDivision(gc);
        ASSERT_EQ(d.ships.size(), 10u);
        // Copied before play begins, since the ship is destroyed by the end and its UID is looked
        // up once more below.
        const int32_t last = d.ships[9]->objectUID;
        // Sparing the tenth ship holds up no other release, as none follows it. The kills are then
        // exactly nine, and the wave lasts until that ship has flown out by itself.
        if (c.bSpareLast) wave.spared.insert(last);
        ASSERT_TRUE(wave.killUntilEnd(3000));
        EXPECT_EQ(wave.kills, c.kills);
        EXPECT_EQ(wave.bCleanSweepPaid, c.bPaid);
        // The bonus's amount is the wave's count of kills.
        EXPECT_EQ(gc->getAwards().waveStats.enemiesKilled.get(), c.kills);
        // Nine pauses of at least 1 s each would take 9 s; shot as they
        // appear, the ten come out within the first second.
        if (!c.bSpareLast) {
            // Checked only when all are shot, because a spared ship flies its whole path and keeps
            // the wave going far longer than a second.
            EXPECT_LT(wave.playFrames * GameRig::FRAME, 1.0);
        }
        // Holds in both cases: the last ship is gone whether it was shot or left through the
        // bottom edge.
        EXPECT_EQ(GameRig::twin<SphereShip5>(wave.server, last), nullptr);
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
        EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}
