// The bow-knot wave at both of its campaign indices, played in the wave
// harness: six paths fanned like the loops of a bow at the wave's zoom,
// three flights of twelve rows whose kinds and directions depend on the
// flight, column and form, 12-s passes, one flight at a time; the clean
// sweep only when every bird was shot. A host's variant and builds on a
// client are checked on this script too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/HostSentWave.h"
#include "support/QueueReleaseWatch.h"
#include "support/QueuedFlights.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

int bowKnotPathIndex(const QueuedFlights& b, const HelperBezierPath* path) {
    for (size_t i = 0; i < b.paths.size(); ++i)
        if (b.paths[i] == path) return static_cast<int>(i);
    return -1;
}

// "chicken 40 path 3 1>0": the kind with its skin, the path, the way.
std::string describeBowKnotBird(const QueuedFlights& b, Enemy* bird) {
    std::string kind = "?";
    char text[64];
    if (auto* metal = dynamic_cast<RazizorMetal*>(bird)) {
        std::snprintf(text, sizeof text, "metal %d face %d look %d", metal->bodyFrame, metal->faceStyle,
                      metal->lookMode);
        kind = text;
        if (metal->bodyStyle != Razizor::BODY_METAL) kind += " wrong style";
    } else if (auto* chicken = dynamic_cast<Razizor*>(bird)) {
        std::snprintf(text, sizeof text, "chicken %d look %d", chicken->bodyFrame, chicken->lookMode);
        kind = text;
        if (chicken->bodyStyle != Razizor::BODY_ZIGZAG || chicken->faceStyle != 0) kind += " wrong skin";
    } else if (dynamic_cast<Chick*>(bird)) {
        kind = "chick";
    }
    const NavFollowPath* pass = WaveTree::command<NavFollowPath>(bird->navigator.get());
    if (!pass) return kind + " no pass";
    std::snprintf(text, sizeof text, " path %d %g>%g", bowKnotPathIndex(b, pass->pPath.get()), pass->fromFraction,
                  pass->toFraction);
    return kind + text;
}

// One variant as the Part states it, per flight and column (the path).
struct BowKnotForm {
    int32_t index;
    float zoom;
    // The base intro's starfield speed: 25 x (wave in the planet + 1).
    float starfieldSpeed;
    // Knots (x, y) of the six paths: first, second, third.
    float knots[6][3][2];
    // Per flight, per column: the bird and its way.
    const char* columns[3][6];
};

const BowKnotForm kBowKnotForms[] = {
    {15,
     1.0f,
     150.0f,
     {{{-440, 0}, {0, 0}, {440, 276}},
      {{-440, -55.2f}, {0, 36}, {440, 220.8f}},
      {{-440, -110.4f}, {0, 72}, {440, 165.6f}},
      {{-440, -165.6f}, {0, 108}, {440, 110.4f}},
      {{-440, -220.8f}, {0, 144}, {440, 55.2f}},
      {{-440, -276}, {0, 180}, {440, 0}}},
     {{"chick", "chicken 32 look 2", "chick", "chicken 32 look 2", "chick", "chicken 32 look 2"},
      {"chicken 40 look 2", "chick", "chicken 40 look 2", "chick", "chicken 40 look 2", "chick"},
      {"chick", "chicken 48 look 2", "chick", "chicken 48 look 2", "chick", "chicken 48 look 2"}}},
    {91,
     1.25f,
     50.0f,
     {{{-550, 0}, {0, 0}, {550, 345}},
      {{-550, -69}, {0, 45}, {550, 276}},
      {{-550, -138}, {0, 90}, {550, 207}},
      {{-550, -207}, {0, 135}, {550, 138}},
      {{-550, -276}, {0, 180}, {550, 69}},
      {{-550, -345}, {0, 225}, {550, 0}}},
     {{"metal 16 face 3 look 2", "chicken 32 look 2", "metal 16 face 3 look 2", "chicken 32 look 2",
       "metal 16 face 3 look 2", "chicken 32 look 2"},
      {"chicken 40 look 2", "metal 24 face 3 look 2", "chicken 40 look 2", "metal 24 face 3 look 2",
       "chicken 40 look 2", "metal 24 face 3 look 2"},
      {"metal 32 face 3 look 2", "chicken 48 look 2", "metal 32 face 3 look 2", "chicken 48 look 2",
       "metal 32 face 3 look 2", "chicken 48 look 2"}}},
};

// Ways by form, flight and column parity: left to right "0>1", else "1>0".
const char* const kBowKnotWays[2][3][2] = {
    {{"0>1", "1>0"}, {"0>1", "1>0"}, {"0>1", "1>0"}},
    {{"0>1", "0>1"}, {"1>0", "1>0"}, {"0>1", "0>1"}},
};

}  // namespace

TEST(WaveBowKnot, BuildsSixFannedPathsAndThreeFlightsOfTwelveRowsAtTheFormsZoom) {
    for (int form = 0; form < 2; ++form) {
        const BowKnotForm& v = kBowKnotForms[form];
        SCOPED_TRACE(v.index);
        WaveHarness wave(v.index);
        ASSERT_TRUE(wave.build());
        for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->getRuntimeClass()->classID, 0xa5dc5877u);
            EXPECT_EQ(w->variant, form);
            EXPECT_EQ(w->zoom, v.zoom);
            EXPECT_EQ(w->starfieldSpeed, v.starfieldSpeed);
            EXPECT_TRUE(w->bCleanSweep);
        }
        // The controller took the zoom before the build.
        EXPECT_EQ(wave.serverController()->getView().getZoom(), v.zoom);

        const QueuedFlights b = findQueuedFlights(wave.serverController());
        ASSERT_EQ(b.paths.size(), 6u);
        for (int j = 0; j < 6; ++j) {
            SCOPED_TRACE(j);
            const HelperBezierPath* path = b.paths[j];
            EXPECT_EQ(path->style, 0);
            EXPECT_EQ(path->phaseRate, 0.0f);
            EXPECT_EQ(path->headingOffset, 0.0f);
            ASSERT_EQ(path->path.getSegmentCount(), 2);
            const float controlX[3] = {0, -400, 0};
            for (int k = 0; k < 3; ++k) {
                Vector at, control;
                path->path.getKnot(k, &at, &control);
                EXPECT_FLOAT_EQ(at.x, v.knots[j][k][0]) << "knot " << k;
                EXPECT_FLOAT_EQ(at.y, v.knots[j][k][1]) << "knot " << k;
                EXPECT_EQ(control.x, controlX[k]);
                EXPECT_EQ(control.y, 200.0f);
            }
        }
        ASSERT_NE(b.queue, nullptr);
        EXPECT_EQ(b.queue->numberN, 1);
        ASSERT_EQ(b.flights.size(), 3u);
        int birds = 0;
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(b.flights[k]->batchCount, 1);
            EXPECT_FALSE(b.flights[k]->bForceSpawnIfEmpty);
            EXPECT_EQ(b.flights[k]->separationDelayMin, 0.25);
            EXPECT_EQ(b.flights[k]->separationDelayMax, 0.25);
            ASSERT_EQ(b.birds[k].size(), 12u);
            for (int i = 0; i < 12; ++i) {
                std::vector<std::string> expected, seen;
                for (int j = i % 2; j < 6; j += 2)
                    expected.push_back(std::string(v.columns[k][j]) + " path " + std::to_string(j) + " " +
                                       kBowKnotWays[form][k][j % 2]);
                for (Enemy* bird : b.birds[k][i]) {
                    seen.push_back(describeBowKnotBird(b, bird));
                    // Every pass: curve 11, 12 s by the clock; facing its way; then removed.
                    const Navigator* navigator = bird->navigator.get();
                    EXPECT_EQ(navigator->orientation, 1);
                    const NavFollowPath* pass = WaveTree::command<NavFollowPath>(navigator);
                    ASSERT_NE(pass, nullptr);
                    EXPECT_EQ(pass->pathProgress.curve, 11);
                    EXPECT_EQ(pass->pathProgress.speed, 1.0f / 12.0f);
                    EXPECT_NE(WaveTree::command<NavKill>(navigator), nullptr);
                    ++birds;
                }
                EXPECT_EQ(seen, expected) << "row " << i;
            }
        }
        EXPECT_EQ(birds, 108);
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}

namespace {

// A bird followed through unshot play by its UID.
struct BowKnotTrack {
    int32_t uid;
    int flight;
    Vector start;
    int releaseFrame = -1, goneFrame = -1;
    Vector firstSeen;
};

}  // namespace

TEST(WaveBowKnot, UnshotBirdsPassIn12SecondsFromTheirStartKnotAndFlightsFollowOneAnother) {
    for (int form = 0; form < 2; ++form) {
        const BowKnotForm& v = kBowKnotForms[form];
        SCOPED_TRACE(v.index);
        WaveHarness wave(v.index);
        ASSERT_TRUE(wave.build());
        const QueuedFlights b = findQueuedFlights(wave.serverController());
        ASSERT_EQ(b.flights.size(), 3u);
        // The first row of every flight: each bird starts at its path's
        // first knot when it flies left to right, else at the third.
        std::vector<BowKnotTrack> tracked;
        for (int k = 0; k < 3; ++k)
            for (Enemy* bird : b.birds[k][0]) {
                const NavFollowPath* pass = WaveTree::command<NavFollowPath>(bird->navigator.get());
                const int j = bowKnotPathIndex(b, pass->pPath.get());
                const int knot = std::string(kBowKnotWays[form][k][j % 2]) == "0>1" ? 0 : 2;
                tracked.push_back({bird->objectUID, k, Vector(v.knots[j][knot][0], v.knots[j][knot][1]), -1, -1, Vector()});
            }
        std::vector<int32_t> flightUids;
        for (GroupDelay* f : b.flights) flightUids.push_back(f->objectUID);
        QueueReleaseWatch watch(b.queue->objectUID, flightUids);
        while (watch.frames < 3000 && wave.serverController()->state <= GC_PLAY) {
            const int frame = watch.playFrame(wave);
            for (BowKnotTrack& t : tracked) {
                const Enemy* bird = GameRig::twin<Enemy>(wave.server, t.uid);
                // Its row out of the flight's reserve; its place a frame later.
                const OqaBase* row = bird ? bird->getParentObject() : nullptr;
                const OqaBase* holder = row ? row->getParentObject() : nullptr;
                if (t.releaseFrame >= 0 && frame == t.releaseFrame + 1 && bird) t.firstSeen = bird->navigator->position;
                if (t.releaseFrame < 0 && holder && holder->objectUID == flightUids[t.flight]) t.releaseFrame = frame;
                if (!bird && t.releaseFrame >= 0 && t.goneFrame < 0) t.goneFrame = frame;
            }
        }
        EXPECT_EQ(wave.serverController()->state, GC_WAVEEND);
        for (const BowKnotTrack& t : tracked) {
            SCOPED_TRACE(t.uid);
            ASSERT_GE(t.releaseFrame, 0);
            ASSERT_GE(t.goneFrame, 0);
            EXPECT_NEAR(std::hypot(t.firstSeen.x - t.start.x, t.firstSeen.y - t.start.y), 0.0f, 10.0f)
                << t.firstSeen.x << "," << t.firstSeen.y;
            EXPECT_NEAR((t.goneFrame - t.releaseFrame) * GameRig::FRAME, 12.0, 0.05);
        }
        // Flight k + 1 comes out only once flight k is gone, at once.
        for (int k = 0; k < 2; ++k) {
            ASSERT_GE(watch.gone[k], 0);
            EXPECT_GE(watch.out[k + 1], watch.gone[k]) << k;
            EXPECT_LE(watch.out[k + 1], watch.gone[k] + 3) << k;
        }
        // Nothing was shot: no kill, no bonus.
        EXPECT_EQ(wave.serverController()->getAwards().waveStats.enemiesKilled.get(), 0);
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}

TEST(WaveBowKnot, TheCleanSweepPaysOnlyWhenEveryBirdWasShot) {
    struct Case {
        int32_t index;
        bool bSpareOne;
        int kills;
        bool bPaid;
    };
    const Case cases[] = {{15, false, 108, true}, {15, true, 107, false}, {91, false, 108, true}, {91, true, 107, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << (c.bSpareOne ? " one spared" : ""));
        WaveHarness wave(c.index);
        ASSERT_TRUE(wave.build());
        // The first bird of the second flight's last row is left to fly on.
        const QueuedFlights b = findQueuedFlights(wave.serverController());
        ASSERT_EQ(b.birds.size(), 3u);
        const int32_t spared = b.birds[1][11][0]->objectUID;
        if (c.bSpareOne) wave.spared.insert(spared);
        ASSERT_TRUE(wave.killUntilEnd());
        EXPECT_EQ(wave.kills, c.kills);
        EXPECT_EQ(wave.bCleanSweepPaid, c.bPaid);
        const Wave* w = wave.serverWave();
        ASSERT_NE(w, nullptr);
        // A bird its NavKill removed neither died nor escaped.
        EXPECT_FALSE(w->bCleanSweepLost);
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    }
}

TEST(WaveBowKnotFromAHost, AVariantOrBuildNoClientCanUseEndsItsGame) {
    struct Case {
        const char* name;
        std::vector<int32_t> variants;
        int builds;
        bool bRefused;
        // Armoured chickens and chicks the client built.
        int metal, chicks;
    };
    const Case cases[] = {
        {"variant 0", {0}, 1, false, 0, 54},
        {"variant 1", {1}, 1, false, 54, 0},
        {"variant 2", {2}, 1, false, 54, 0},
        {"variant 2^31 - 1", {INT32_MAX}, 1, false, 54, 0},
        {"variant -1, then a build", {-1}, 1, true, 0, 0},
        {"a second build", {0}, 2, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostSentWave rig;
        ASSERT_TRUE(rig.make(15, 0xa5dc5877u));
        EXPECT_TRUE(rig.send(c.variants, c.builds, c.bRefused));
        rig.expectBuiltOrRefused<RazizorMetal, Chick>(c.bRefused, {c.metal, c.chicks});
    }
}
