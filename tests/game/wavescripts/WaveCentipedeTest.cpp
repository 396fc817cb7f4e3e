// The centipede wave at its campaign index, played in the wave harness: one
// zig-zag track of 25 knots, four centipedes of 12, 24, 36 and 48 segments
// whose kinds and skins follow the centipede and the segment, 0.2 s apart,
// each up the whole track in 16 s, one centipede at a time; the scroll
// turned round; the clean sweep only when every segment was shot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/QueueReleaseWatch.h"
#include "support/QueuedFlights.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// What the build made, from a role's layers.
struct CentipedeBuilt {
    std::vector<HelperBezierPath*> paths;
    GroupFirstN* queue = nullptr;
    std::vector<GroupDelay*> centipedes;
    // Per centipede, its segments in creation order.
    std::vector<std::vector<Enemy*>> segments;
};

CentipedeBuilt findCentipede(GameController* gc) {
    QueuedFlights queued = findFlightQueue(gc);
    CentipedeBuilt b{std::move(queued.paths), queued.queue, std::move(queued.flights), {}};
    for (GroupDelay* centipede : b.centipedes) {
        b.segments.emplace_back();
        for (OqaBase* s : WaveTree::members(centipede, centipede->pReserve.get()))
            b.segments.back().push_back(static_cast<Enemy*>(s));
    }
    return b;
}

// "pilot 37 face 1 look 2": the kind with its skin.
std::string describeCentipedeSegment(Enemy* segment) {
    char text[64];
    if (auto* pilot = dynamic_cast<RazizorPilot*>(segment)) {
        std::snprintf(text, sizeof text, "pilot %d face %d look %d", pilot->bodyFrame, pilot->faceStyle,
                      pilot->lookMode);
        return std::string(text) + (pilot->bodyStyle != Razizor::BODY_PILOT ? " wrong style" : "");
    }
    if (auto* chicken = dynamic_cast<Razizor*>(segment)) {
        std::snprintf(text, sizeof text, "chicken %d look %d", chicken->bodyFrame, chicken->lookMode);
        return std::string(text) +
               (chicken->bodyStyle != Razizor::BODY_ZIGZAG || chicken->faceStyle != 0 ? " wrong skin" : "");
    }
    return dynamic_cast<Chick*>(segment) ? "chick" : "?";
}

// The track's knots at zoom 1: point and control offset.
const float kCentipedeTrack[25][4] = {
    {-440, -190, 25, 0},    {0, -190, 145.2f, 0},  {440, -190, 25, 0},     {390, -140, -25, 0},
    {0, -140, -128.7f, 0},  {-390, -140, -25, 0},  {-340, -90, 25, 0},     {0, -90, 112.2f, 0},
    {340, -90, 25, 0},      {290, -40, -25, 0},    {0, -40, -95.7f, 0},    {-290, -40, -25, 0},
    {-240, 10, 25, 0},      {0, 10, 79.2f, 0},     {240, 10, 25, 0},       {190, 60, -25, 0},
    {0, 60, -62.7f, 0},     {-190, 60, -25, 0},    {-140, 110, 25, 0},     {0, 110, 46.2f, 0},
    {140, 110, 25, 0},      {90, 160, -25, 0},     {0, 160, -29.7f, 0},    {0, 210, 0, 25},
    {0, 276, 0, 25},
};

// Per centipede: its length and the first segments (0 to 3) as built.
struct CentipedeKinds {
    int length;
    const char* first[4];
    // The last segment.
    const char* last;
};

const CentipedeKinds kCentipedeKinds[4] = {
    {12, {"chick", "chick", "chick", "chick"}, "chick"},
    {24, {"chicken 12 look 2", "chicken 13 look 2", "chicken 14 look 2", "chicken 15 look 2"}, "chicken 35 look 2"},
    {36,
     {"chicken 12 look 2", "pilot 37 face 1 look 2", "chicken 14 look 2", "pilot 39 face 1 look 2"},
     "pilot 71 face 1 look 2"},
    {48,
     {"pilot 36 face 1 look 2", "pilot 37 face 1 look 2", "pilot 38 face 1 look 2", "pilot 39 face 1 look 2"},
     "pilot 83 face 1 look 2"},
};

}  // namespace

TEST(WaveCentipede, BuildsOneZigZagTrackAndFourCentipedesOfGrowingToughness) {
    WaveHarness wave(42);
    ASSERT_TRUE(wave.build());
    for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0x72bbb0c4u);
        EXPECT_EQ(w->variant, 0);
        EXPECT_EQ(w->zoom, 1.0f);
        // The background runs the other way; the base intro's speed for
        // the planet's third wave.
        EXPECT_EQ(w->scrollAngle, -1.5707964f);
        EXPECT_EQ(w->starfieldSpeed, 75.0f);
        EXPECT_TRUE(w->bCleanSweep);
    }
    // The controller eases its scroll to the wave's.
    EXPECT_FLOAT_EQ(wave.serverController()->getScrollTargetAngle(), -1.5707964f);

    const CentipedeBuilt b = findCentipede(wave.serverController());
    ASSERT_EQ(b.paths.size(), 1u);
    const HelperBezierPath* track = b.paths[0];
    EXPECT_EQ(track->style, 2);
    EXPECT_EQ(track->phaseRate, 0.0f);
    EXPECT_EQ(track->headingOffset, 0.0f);
    EXPECT_FALSE(track->path.bLooping);
    ASSERT_EQ(track->path.getSegmentCount(), 24);
    for (int k = 0; k < 25; ++k) {
        SCOPED_TRACE(k + 1);
        Vector at, control;
        track->path.getKnot(k, &at, &control);
        EXPECT_FLOAT_EQ(at.x, kCentipedeTrack[k][0]);
        EXPECT_FLOAT_EQ(at.y, kCentipedeTrack[k][1]);
        EXPECT_EQ(at.z, 0.0f);
        EXPECT_FLOAT_EQ(control.x, kCentipedeTrack[k][2]);
        EXPECT_FLOAT_EQ(control.y, kCentipedeTrack[k][3]);
    }
    ASSERT_NE(b.queue, nullptr);
    EXPECT_EQ(b.queue->numberN, 1);
    ASSERT_EQ(b.centipedes.size(), 4u);
    int chicks = 0, chickens = 0, pilots = 0;
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const GroupDelay* centipede = b.centipedes[c];
        EXPECT_EQ(centipede->batchCount, 1);
        EXPECT_FALSE(centipede->bForceSpawnIfEmpty);
        EXPECT_EQ(centipede->separationDelayMin, 0.2);
        EXPECT_EQ(centipede->separationDelayMax, 0.2);
        const std::vector<Enemy*>& segments = b.segments[c];
        ASSERT_EQ(static_cast<int>(segments.size()), kCentipedeKinds[c].length);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(describeCentipedeSegment(segments[s]), kCentipedeKinds[c].first[s]) << s;
        EXPECT_EQ(describeCentipedeSegment(segments.back()), kCentipedeKinds[c].last);
        for (Enemy* segment : segments) {
            const std::string kind = describeCentipedeSegment(segment);
            chicks += kind == "chick";
            chickens += kind.rfind("chicken", 0) == 0;
            pilots += kind.rfind("pilot", 0) == 0;
            // Up the whole track at an even pace in 16 s, then removed.
            const NavFollowPath* crawl = WaveTree::command<NavFollowPath>(segment->navigator.get());
            ASSERT_NE(crawl, nullptr);
            EXPECT_EQ(crawl->pPath.get(), track);
            EXPECT_EQ(crawl->fromFraction, 0.0f);
            EXPECT_EQ(crawl->toFraction, 1.0f);
            EXPECT_EQ(crawl->pathProgress.curve, 1);
            EXPECT_EQ(crawl->pathProgress.speed, 0.0625f);
            EXPECT_FALSE(crawl->bReverseFacing);
            EXPECT_NE(WaveTree::command<NavKill>(segment->navigator.get()), nullptr);
        }
    }
    EXPECT_EQ(chicks, 12);
    EXPECT_EQ(chickens, 42);
    EXPECT_EQ(pilots, 66);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveCentipede, UnshotSegmentsClimbTheTrackIn16SecondsAndCentipedesFollowOneAnother) {
    WaveHarness wave(42);
    ASSERT_TRUE(wave.build());
    const CentipedeBuilt b = findCentipede(wave.serverController());
    ASSERT_EQ(b.centipedes.size(), 4u);
    // The first segment of each centipede, from its release to its removal.
    struct Track {
        int32_t uid;
        int release = -1, gone = -1;
        Vector firstSeen, lastSeen;
    };
    std::vector<Track> heads;
    std::vector<int32_t> centipedeUids;
    for (int c = 0; c < 4; ++c) {
        heads.push_back({b.segments[c][0]->objectUID, -1, -1, Vector(), Vector()});
        centipedeUids.push_back(b.centipedes[c]->objectUID);
    }
    QueueReleaseWatch watch(b.queue->objectUID, centipedeUids);
    while (watch.frames < 6000 && wave.serverController()->state <= GC_PLAY) {
        const int frame = watch.playFrame(wave);
        for (int c = 0; c < 4; ++c) {
            Track& t = heads[c];
            const Enemy* segment = GameRig::twin<Enemy>(wave.server, t.uid);
            const OqaBase* holder = segment ? segment->getParentObject() : nullptr;
            if (t.release >= 0 && segment) {
                if (frame == t.release + 1) t.firstSeen = segment->navigator->position;
                t.lastSeen = segment->navigator->position;
            }
            if (t.release < 0 && holder && holder->objectUID == centipedeUids[c]) t.release = frame;
            if (!segment && t.release >= 0 && t.gone < 0) t.gone = frame;
        }
    }
    EXPECT_EQ(wave.serverController()->state, GC_WAVEEND);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const Track& t = heads[c];
        ASSERT_GE(t.release, 0);
        ASSERT_GE(t.gone, 0);
        // In beyond the left edge, 50 above the bottom (a few frames along);
        // out above the top centre.
        EXPECT_NEAR(std::hypot(t.firstSeen.x + 440.0f, t.firstSeen.y + 190.0f), 0.0f, 25.0f)
            << t.firstSeen.x << "," << t.firstSeen.y;
        EXPECT_NEAR(std::hypot(t.lastSeen.x, t.lastSeen.y - 276.0f), 0.0f, 10.0f) << t.lastSeen.x << "," << t.lastSeen.y;
        EXPECT_NEAR((t.gone - t.release) * GameRig::FRAME, 16.0, 0.05);
    }
    // Unshot, a centipede passes in 16 s + 0.2 s per further segment (each
    // release on the frame that reaches its time, so up to a frame late);
    // the next comes out once it is gone.
    const double passes[4] = {18.2, 20.6, 23.0, 25.4};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        ASSERT_GE(watch.out[c], 0);
        ASSERT_GE(watch.gone[c], 0);
        const double passed = (watch.gone[c] - watch.out[c]) * GameRig::FRAME;
        EXPECT_GE(passed, passes[c] - 0.05);
        EXPECT_LE(passed, passes[c] + (12 * (c + 1)) * GameRig::FRAME + 0.05);
        if (c > 0) {
            EXPECT_GE(watch.out[c], watch.gone[c - 1]);
            EXPECT_LE(watch.out[c], watch.gone[c - 1] + 3);
        }
    }
    EXPECT_EQ(wave.serverController()->getAwards().waveStats.enemiesKilled.get(), 0);
    EXPECT_EQ(wave.serverController()->getAwards().waveStats.enemiesSpawned.get(), 120);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveCentipede, TheCleanSweepPaysOnlyWhenEverySegmentWasShot) {
    struct Case {
        bool bSpareOne;
        int kills;
        bool bPaid;
    };
    const Case cases[] = {{false, 120, true}, {true, 119, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bSpareOne ? "one spared" : "none spared");
        WaveHarness wave(42);
        ASSERT_TRUE(wave.build());
        // The last centipede's middle segment is left to climb out.
        const CentipedeBuilt b = findCentipede(wave.serverController());
        ASSERT_EQ(b.segments.size(), 4u);
        if (c.bSpareOne) wave.spared.insert(b.segments[3][24]->objectUID);
        ASSERT_TRUE(wave.killUntilEnd(4000));
        EXPECT_EQ(wave.kills, c.kills);
        EXPECT_EQ(wave.bCleanSweepPaid, c.bPaid);
        const Wave* w = wave.serverWave();
        ASSERT_NE(w, nullptr);
        // A segment removed at the track's end neither died nor escaped.
        EXPECT_FALSE(w->bCleanSweepLost);
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    }
}
