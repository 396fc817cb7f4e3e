// The two-sided bow-knot wave played in the wave harness: twelve four-knot
// paths in two mirrored sets, three flights of eight rows of chicks and
// pilot chickens, rows 0.75 s apart, every pass forwards in 20 s; the
// clean sweep only when every bird was shot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/RazizorPilot.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/QueuedFlights.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// "pilot 16 face 1 look 2 path 7": the kind with its skin, the path (side
// 1's paths are 6 to 11).
std::string describeBowKnot2SidedBird(const QueuedFlights& b, Enemy* bird) {
    // The buffer serves twice, for the kind and for the path, so the kind is copied into its
    // string before the second print overwrites it. A bird of neither class stays "?".
    char text[64];
    std::string kind = "?";
    if (auto* pilot = dynamic_cast<RazizorPilot*>(bird)) {
        std::snprintf(text, sizeof text, "pilot %d face %d look %d", pilot->bodyFrame, pilot->faceStyle,
                      pilot->lookMode);
        kind = text;
        // Oddities are written into the text instead of failing here, so they surface in the row
        // comparison with the row's number beside them.
        if (pilot->bodyStyle != Razizor::BODY_PILOT) kind += " wrong style";
    } else if (dynamic_cast<Chick*>(bird)) {
        kind = "chick";
    }
    // The path number comes from finding the pass's path by address in b.paths. A path outside
    // that list reads as -1.
    const NavFollowPath* pass = WaveTree::command<NavFollowPath>(bird->navigator.get());
    if (!pass) return kind + " no pass";
    int index = -1;
    for (size_t i = 0; i < b.paths.size(); ++i)
        if (b.paths[i] == pass->pPath.get()) index = static_cast<int>(i);
    std::snprintf(text, sizeof text, " path %d", index);
    return kind + text;
}

// Side 0's knots (x, y) at zoom 1.0; side 1 has every x negated.
const float kBowKnot2SidedKnots[6][4][2] = {
    {{440, 0}, {0, 0}, {0, 120}, {-440, 0}},
    {{440, -55.2f}, {0, 24}, {0, 96}, {-440, 55.2f}},
    {{440, -110.4f}, {0, 48}, {0, 72}, {-440, 110.4f}},
    {{440, -165.6f}, {0, 72}, {0, 48}, {-440, 165.6f}},
    {{440, -220.8f}, {0, 96}, {0, 24}, {-440, 220.8f}},
    {{440, -276}, {0, 120}, {0, 0}, {-440, 276}},
};

}  // namespace

// Looks only at what the build made, without playing a frame: the twelve paths knot by knot, then
// the flights row by row and bird by bird.
TEST(WaveBowKnot2Sided, BuildsTwelveMirroredShoelacePathsAndThreeFlightsOfEightRows) {
    WaveHarness wave(82);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0xe2cbc192u);
    EXPECT_EQ(w->zoom, 1.0f);
    EXPECT_TRUE(w->bCleanSweep);
    const QueuedFlights b = findQueuedFlights(wave.serverController());
    ASSERT_EQ(b.paths.size(), 12u);
    for (int side = 0; side < 2; ++side)
        for (int j = 0; j < 6; ++j) {
            SCOPED_TRACE(testing::Message() << "side " << side << " path " << j);
            // Paths lie side by side in one list, 0 to 5 for side 0 and 6 to 11 for side 1, so
            // path 1 is mirrored by path 7.
            const HelperBezierPath* path = b.paths[side * 6 + j];
            EXPECT_EQ(path->style, 0);
            EXPECT_EQ(path->phaseRate, 0.0f);
            // Three segments join four knots. A shorter path must stop the test before the loop
            // asks for knot 3.
            ASSERT_EQ(path->path.getSegmentCount(), 3);
            // Mirroring flips x alone. Knot 0 of path 1 is (440, -55.2), and of path 7 (-440,
            // -55.2).
            const float sign = side == 0 ? 1.0f : -1.0f;
            // Controls: up, then out to the entry side and back across.
            const float controlX[4] = {0, 200 * sign, -200 * sign, 0};
            // From one path to the next the outer knots move by 55.2 and the inner ones by 24, so
            // y at knot 0 runs from 0 to -276 and at knot 1 from 0 to 120.
            for (int k = 0; k < 4; ++k) {
                Vector at, control;
                path->path.getKnot(k, &at, &control);
                EXPECT_FLOAT_EQ(at.x, sign * kBowKnot2SidedKnots[j][k][0]) << "knot " << k;
                EXPECT_FLOAT_EQ(at.y, kBowKnot2SidedKnots[j][k][1]) << "knot " << k;
                EXPECT_EQ(control.x, controlX[k]) << "knot " << k;
                EXPECT_EQ(control.y, 200.0f) << "knot " << k;
            }
        }
    ASSERT_NE(b.queue, nullptr);
    EXPECT_EQ(b.queue->numberN, 1);
    ASSERT_EQ(b.flights.size(), 3u);
    // Per flight: the even columns' bird and the odd columns'.
    const char* const kinds[3][2] = {
        {"chick", "pilot 8 face 1 look 2"}, {"pilot 16 face 1 look 2", "chick"}, {"chick", "pilot 24 face 1 look 2"}};
    int birds = 0, pilots = 0;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(b.flights[k]->batchCount, 1);
        EXPECT_FALSE(b.flights[k]->bForceSpawnIfEmpty);
        EXPECT_EQ(b.flights[k]->separationDelayMin, 0.75);
        EXPECT_EQ(b.flights[k]->separationDelayMax, 0.75);
        // The loop below indexes eight rows, so a shorter flight has to end the test here.
        ASSERT_EQ(b.birds[k].size(), 8u);
        for (int i = 0; i < 8; ++i) {
            // Rows are staggered like a chessboard, and the sides are opposed. Row 0 of flight 0
            // takes paths 0, 2 and 4 with chicks, then 7, 9 and 11 with pilots; row 1 takes 1, 3
            // and 5, then 6, 8 and 10.
            std::vector<std::string> expected, seen;
            for (int side = 0; side < 2; ++side)
                for (int j = (i + side) % 2; j < 6; j += 2)
                    expected.push_back(std::string(kinds[k][j % 2]) + " path " + std::to_string(side * 6 + j));
            for (Enemy* bird : b.birds[k][i]) {
                seen.push_back(describeBowKnot2SidedBird(b, bird));
                // Forwards, curve 11, 20 s; facing its way; then removed.
                EXPECT_EQ(bird->navigator->orientation, 1);
                const NavFollowPath* pass = WaveTree::command<NavFollowPath>(bird->navigator.get());
                ASSERT_NE(pass, nullptr);
                EXPECT_EQ(pass->fromFraction, 0.0f);
                EXPECT_EQ(pass->toFraction, 1.0f);
                EXPECT_EQ(pass->pathProgress.curve, 11);
                // A twentieth of the path per second, which gives the 20 s for the way from
                // fraction 0 to 1.
                EXPECT_EQ(pass->pathProgress.speed, 0.05f);
                EXPECT_NE(WaveTree::command<NavKill>(bird->navigator.get()), nullptr);
                if (dynamic_cast<RazizorPilot*>(bird)) ++pilots;
                ++birds;
            }
            // Compares whole lists, so the order of the birds within the row counts as well as
            // their kinds and paths.
            EXPECT_EQ(seen, expected) << "row " << i;
        }
    }
    // Three flights of eight rows of six birds, half of them pilots because each row fills one
    // side's even columns and the other side's odd ones.
    EXPECT_EQ(birds, 144);
    EXPECT_EQ(pilots, 72);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Plays the first flight without a shot and times one bird per row from its release to its
// removal.
TEST(WaveBowKnot2Sided, RowsComeEveryThreeQuartersOfASecondAndPassForwardsIn20Seconds) {
    WaveHarness wave(82);
    ASSERT_TRUE(wave.build());
    const QueuedFlights b = findQueuedFlights(wave.serverController());
    ASSERT_EQ(b.flights.size(), 3u);
    // The first bird of every row of the first flight: its release, its
    // first place (its path's first knot) and its removal.
    struct Track {
        // Birds are followed by ID, since the pointers in b go stale once a bird is removed at the
        // end of its pass.
        int32_t uid;
        Vector start;
        int releaseFrame = -1, goneFrame = -1;
        Vector firstSeen;
    };
    std::vector<Track> tracked;
    const int32_t flightUid = b.flights[0]->objectUID;
    for (const std::vector<Enemy*>& row : b.birds[0]) {
        // The starting knot is read before the first step, while the bird and its pass are sure to
        // exist.
        const NavFollowPath* pass = WaveTree::command<NavFollowPath>(row[0]->navigator.get());
        Vector start, control;
        pass->pPath->path.getKnot(0, &start, &control);
        tracked.push_back({row[0]->objectUID, start, -1, -1, Vector()});
    }
    // Stops once the last row's bird is gone, about 7 x 0.75 + 20 = 25.25 s after the first
    // release. The frame limit ends the loop if that never happens.
    for (int frame = 0; frame < 1500 && tracked.back().goneFrame < 0; ++frame) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
        for (Track& t : tracked) {
            const Enemy* bird = GameRig::twin<Enemy>(wave.server, t.uid);
            // Its row out of the flight's reserve; its place a frame later.
            const OqaBase* row = bird ? bird->getParentObject() : nullptr;
            // A bird sits in its row and the row in its holder. The row counts as released when
            // that holder is the flight itself.
            const OqaBase* holder = row ? row->getParentObject() : nullptr;
            if (t.releaseFrame >= 0 && frame == t.releaseFrame + 1 && bird) t.firstSeen = bird->navigator->position;
            if (t.releaseFrame < 0 && holder && holder->objectUID == flightUid) t.releaseFrame = frame;
            // A missing bird counts as gone only after its release was seen, and only the first
            // such frame is kept.
            if (!bird && t.releaseFrame >= 0 && t.goneFrame < 0) t.goneFrame = frame;
        }
    }
    for (size_t i = 0; i < tracked.size(); ++i) {
        const Track& t = tracked[i];
        SCOPED_TRACE(i);
        // Both frames start at -1, so a bird never released or never removed stops the test before
        // its times are worked out.
        ASSERT_GE(t.releaseFrame, 0);
        ASSERT_GE(t.goneFrame, 0);
        if (i > 0) {
            EXPECT_NEAR((t.releaseFrame - tracked[i - 1].releaseFrame) * GameRig::FRAME, 0.75, 0.021);
        }
        // Ten units of slack, because the bird is already under way on its path when its place is
        // read.
        EXPECT_NEAR(std::hypot(t.firstSeen.x - t.start.x, t.firstSeen.y - t.start.y), 0.0f, 10.0f)
            << t.firstSeen.x << "," << t.firstSeen.y;
        EXPECT_NEAR((t.goneFrame - t.releaseFrame) * GameRig::FRAME, 20.0, 0.05);
    }
    // No kills on the tally: the birds left by finishing their passes.
    EXPECT_EQ(wave.serverController()->getAwards().waveStats.enemiesKilled.get(), 0);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Plays the whole wave twice, once shooting all 144 birds and once letting a single one fly
// through.
TEST(WaveBowKnot2Sided, TheCleanSweepPaysOnlyWhenEveryBirdWasShot) {
    struct Case {
        bool bSpareOne;
        int kills;
        bool bPaid;
    };
    for (const Case& c : {Case{false, 144, true}, Case{true, 143, false}}) {
        SCOPED_TRACE(c.bSpareOne ? "one spared" : "all shot");
        WaveHarness wave(82);
        ASSERT_TRUE(wave.build());
        const QueuedFlights b = findQueuedFlights(wave.serverController());
        ASSERT_EQ(b.birds.size(), 3u);
        // The last bird of the last row of the last flight. Its ID is taken before play starts,
        // because the pointer may not outlast the wave.
        const int32_t spared = b.birds[2][7].back()->objectUID;
        if (c.bSpareOne) wave.spared.insert(spared);
        ASSERT_TRUE(wave.killUntilEnd());
        EXPECT_EQ(wave.kills, c.kills);
        EXPECT_EQ(wave.bCleanSweepPaid, c.bPaid);
        // The lost flag stays false in both cases, even when a bird gets away, so it cannot stand
        // in for the check of the payment above.
        EXPECT_FALSE(wave.serverWave()->bCleanSweepLost);
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    }
}
