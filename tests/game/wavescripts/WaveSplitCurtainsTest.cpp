// The curtains wave played in the wave harness at its two campaign slots:
// twelve paths from the centre line out to either side, three acts of eight
// checkerboard rows, the first form with chicks and chickens, the later with
// pilots and armoured chickens on a field zoomed to 1.25.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/Stats.h"
#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorPilot.h"
#include "game/navigation/NavCommand.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/GameRig.h"
#include "support/HostSentWave.h"
#include "support/WaveHarness.h"
#include "support/WaveRowQueue.h"

namespace {

// "chick", "chicken frame 3 grey 240", "pilot grey 229", "armoured grey 127":
// the kind and its look.
std::string describeCurtainBird(Enemy* bird) {
    char text[96];
    auto* chicken = dynamic_cast<Razizor*>(bird);
    if (!chicken) return dynamic_cast<Chick*>(bird) ? "chick" : "?";
    const char* kind = dynamic_cast<RazizorPilot*>(chicken)   ? "pilot"
                       : dynamic_cast<RazizorMetal*>(chicken) ? "armoured"
                                                              : "chicken";
    std::snprintf(text, sizeof text, "%s style %d frame %d face %d grey %d look %d", kind, chicken->bodyStyle,
                  chicken->bodyFrame, chicken->faceStyle, static_cast<int>(chicken->brightness), chicken->lookMode);
    return text;
}

}  // namespace

TEST(WaveSplitCurtains, BuildsTwelvePathsAndThreeActsOfCheckerboardRows) {
    struct Case {
        int32_t index;
        int32_t variant;
        float zoom;
        float halfWidth;
        // Birds by class: chicks and chickens, or pilots and armoured chickens.
        std::map<std::string, int> cast;
    };
    const Case cases[] = {
        {12, 0, 1.0f, 400.0f, {{"_04f73d02", 72}, {"_1fba92f5", 72}}},
        {96, 1, 1.25f, 500.0f, {{"_d688ca5d", 72}, {"_d6506f88", 72}}},
    };
    // Path j's end as a fraction of the half-width (times the side's sign),
    // and its end tangent.
    const float endX[6] = {0.849f, 1.023f, 1.141f, 1.196f, 1.185f, 1.109f};
    const float endY[6] = {-0.849f, -0.627f, -0.371f, -0.094f, 0.188f, 0.459f};
    const float tangentX[6] = {141.4214f, 170.5280f, 190.2113f, 199.3835f, 197.5377f, 184.7759f};
    const float tangentY[6] = {-141.4214f, -104.4997f, -61.8034f, -15.6918f, 31.2869f, 76.5367f};
    // Chickens' grey by row in the first form, the later form's by path.
    const int rowGrey[8] = {255, 240, 225, 211, 196, 182, 167, 153};
    const int pathGrey[6] = {255, 229, 204, 178, 153, 127};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        WaveHarness wave(c.index);
        ASSERT_TRUE(wave.build());
        // What is out: the paths, the queue with act 0, its first row.
        const WaveHarness::Counts out{{"_65285ca8", 12}, {"_9de66903", 1}, {"_a78b27bc", 1}, {"_405bf20b", 1}};
        WaveHarness::Counts seen = wave.countsAfterBuild;
        for (const auto& [name, n] : c.cast) seen.erase(name);
        EXPECT_EQ(seen, out);
        for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->getRuntimeClass()->classID, 0x1b7f4908u);
            EXPECT_EQ(w->variant, c.variant);
            EXPECT_EQ(w->zoom, c.zoom);
            EXPECT_EQ(w->introLine2, 1506);
            EXPECT_TRUE(w->bCleanSweep);
        }
        const WaveRowQueue b(wave.serverController());
        // Paths: right side first, then the left, each from the centre line
        // heading down to 1.2 half-widths out heading straight away.
        ASSERT_EQ(b.paths.size(), 12u);
        for (int side = 0; side < 2; ++side)
            for (int j = 0; j < 6; ++j) {
                SCOPED_TRACE(side * 6 + j);
                const HelperBezierPath* path = b.paths[side * 6 + j];
                const float sign = side == 0 ? 1.0f : -1.0f;
                EXPECT_EQ(path->style, 0);
                EXPECT_EQ(path->phaseRate, 0.0f);
                EXPECT_EQ(path->headingOffset, 0.0f);
                ASSERT_EQ(path->path.getSegmentCount(), 1);
                Vector from, fromTangent, to, toTangent;
                path->path.getKnot(0, &from, &fromTangent);
                path->path.getKnot(1, &to, &toTangent);
                EXPECT_FLOAT_EQ(from.x, sign * (0.025f + 0.05f * j) * c.halfWidth);
                EXPECT_EQ(from.y, 0.0f);
                EXPECT_EQ(fromTangent.x, 0.0f);
                EXPECT_EQ(fromTangent.y, -200.0f);
                EXPECT_NEAR(to.x, sign * endX[j] * c.halfWidth, 0.0005f * c.halfWidth);
                EXPECT_NEAR(to.y, endY[j] * c.halfWidth, 0.0005f * c.halfWidth);
                EXPECT_NEAR(toTangent.x, sign * tangentX[j], 0.001f);
                EXPECT_NEAR(toTangent.y, tangentY[j], 0.001f);
            }
        // Path 3 ends at (+-1.196, -0.094) x hw.
        Vector end3, t3;
        b.paths[3]->path.getKnot(1, &end3, &t3);
        EXPECT_NEAR(end3.x / c.halfWidth, 1.196f, 0.0005f);
        EXPECT_NEAR(end3.y / c.halfWidth, -0.094f, 0.0005f);
        b.paths[9]->path.getKnot(1, &end3, &t3);
        EXPECT_NEAR(end3.x / c.halfWidth, -1.196f, 0.0005f);

        ASSERT_NE(b.queue, nullptr);
        EXPECT_EQ(b.queue->numberN, 1);
        ASSERT_EQ(b.sets.size(), 3u);
        EXPECT_EQ(b.birdClasses(), c.cast);
        int kindA = 0, kindB = 0;
        for (int act = 0; act < 3; ++act) {
            SCOPED_TRACE(act);
            EXPECT_EQ(b.sets[act]->batchCount, 1);
            EXPECT_EQ(b.sets[act]->separationDelayMin, 0.5);
            EXPECT_EQ(b.sets[act]->separationDelayMax, 0.5);
            ASSERT_EQ(b.rows[act].size(), 8u);
            for (int q = 0; q < 8; ++q) {
                SCOPED_TRACE(q);
                const std::vector<Enemy*>& row = b.birds[act][q];
                ASSERT_EQ(row.size(), 6u);
                for (size_t i = 0; i < row.size(); ++i) {
                    // Side 0's three, then side 1's; paths 0, 2, 4 in even
                    // rows and 1, 3, 5 in odd rows.
                    const int side = static_cast<int>(i) / 3;
                    const int j = static_cast<int>(i % 3) * 2 + q % 2;
                    NavFollowPath* ride = WaveRowQueue::rideOf(row[i]);
                    ASSERT_NE(ride, nullptr);
                    EXPECT_EQ(b.pathIndex(ride->pPath.get()), side * 6 + j);
                    EXPECT_EQ(ride->fromFraction, 0.0f);
                    EXPECT_EQ(ride->toFraction, 1.0f);
                    EXPECT_EQ(ride->pathProgress.curve, 1);
                    EXPECT_EQ(ride->pathProgress.speed, 1.0f / 12.0f);
                    EXPECT_FALSE(ride->bReverseFacing);
                    EXPECT_EQ(row[i]->navigator->orientation, 1);
                    const std::vector<NavCommand*> commands = WaveRowQueue::commandsOf(row[i]);
                    ASSERT_EQ(commands.size(), 2u);
                    EXPECT_EQ(commands[0], ride);
                    EXPECT_EQ(commands[1]->getRuntimeClass()->classID, 0x5f0520b1u);
                    // The kind and its look.
                    const bool bA = act == 0 || (act == 1 && j % 2 == 0);
                    (bA ? kindA : kindB)++;
                    char expected[96];
                    if (c.variant == 0 && bA)
                        std::snprintf(expected, sizeof expected, "chick");
                    else if (c.variant == 0)
                        std::snprintf(expected, sizeof expected, "chicken style 0 frame %d face 0 grey %d look 2",
                                      act * j, rowGrey[q]);
                    else if (bA)
                        std::snprintf(expected, sizeof expected, "pilot style 1 frame 12 face 1 grey %d look 2",
                                      pathGrey[j]);
                    else
                        std::snprintf(expected, sizeof expected, "armoured style 2 frame 12 face 3 grey %d look 2",
                                      pathGrey[j]);
                    EXPECT_EQ(describeCurtainBird(row[i]), expected) << i;
                }
            }
        }
        EXPECT_EQ(kindA, 72);
        EXPECT_EQ(kindB, 72);
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}

TEST(WaveSplitCurtains, RowsPartHalfASecondApartRideTwelveSecondsAndTheNextActWaitsForTheLast) {
    WaveHarness wave(12);
    ASSERT_TRUE(wave.build());
    const WaveRowQueue built(wave.serverController());
    ASSERT_EQ(built.birds.size(), 3u);
    WaveRowTimeline play(wave, built);
    // Act 0 left alone: the first row at once, then one every 0.5 s (the
    // group's timer restarts in the frame it ran out: within a frame more).
    ASSERT_TRUE(play.stepUntil([&] { return play.setOut[0] >= 0; }, 10));
    ASSERT_TRUE(play.stepUntil([&] { return play.rowOut[0][6] >= 0; }, 200));
    EXPECT_EQ(play.rowOut[0][0], play.setOut[0]);
    for (int q = 1; q < 7; ++q) {
        const double gap = (play.rowOut[0][q] - play.rowOut[0][q - 1]) * GameRig::FRAME;
        EXPECT_GE(gap, 0.5 - 1e-9) << "row " << q;
        EXPECT_LE(gap, 0.5 + GameRig::FRAME + 1e-9) << "row " << q;
    }
    // Row 7's birds start on the centre line at their paths' first knots:
    // the first on path 1 of the right side, the last on path 5 of the left.
    ASSERT_TRUE(play.stepUntil([&] { return play.rowOut[0][7] >= 0; }, 30));
    EXPECT_LE((play.rowOut[0][7] - play.setOut[0]) * GameRig::FRAME, 7 * (0.5 + GameRig::FRAME) + 1e-9);
    const int32_t firstUid = built.birds[0][7][0]->objectUID;
    const int32_t lastUid = built.birds[0][7][5]->objectUID;
    play.step(1);
    const float startX[2] = {30.0f, -110.0f};
    int i = 0;
    for (int32_t uid : {firstUid, lastUid}) {
        const Enemy* bird = GameRig::twin<Enemy>(wave.server, uid);
        ASSERT_NE(bird, nullptr);
        EXPECT_NEAR(bird->navigator->position.x, startX[i], 0.5f);
        EXPECT_NEAR(bird->navigator->position.y, 0.0f, 4.0f);
        ++i;
    }
    // 11.9 s into the ride: near the ends of path 1, (1.023, -0.627) x 400,
    // and of the left path 5, (-1.109, 0.459) x 400.
    play.stepUntil([&] { return play.frame - play.rowOut[0][7] >= 595; }, 700);
    const float endX[2] = {409.2f, -443.6f}, endY[2] = {-250.8f, 183.6f};
    i = 0;
    for (int32_t uid : {firstUid, lastUid}) {
        const Enemy* bird = GameRig::twin<Enemy>(wave.server, uid);
        ASSERT_NE(bird, nullptr);
        EXPECT_NEAR(bird->navigator->position.x, endX[i], 8.0f);
        EXPECT_NEAR(bird->navigator->position.y, endY[i], 8.0f);
        ++i;
    }
    // Each row gone 12 s after it came out, without a kill; act 1 stays in
    // the reserve until act 0's last row is gone, and comes out then.
    ASSERT_TRUE(play.stepUntil([&] { return play.rowGone[0][7] >= 0; }, 500));
    for (int q = 0; q < 8; ++q) {
        const double ride = (play.rowGone[0][q] - play.rowOut[0][q]) * GameRig::FRAME;
        EXPECT_NEAR(ride, 12.0, 0.061) << "row " << q;
    }
    EXPECT_LT(play.setOut[1], 0);
    ASSERT_TRUE(play.stepUntil([&] { return play.setOut[1] >= 0; }, 10));
    EXPECT_LE(play.setOut[1] - play.rowGone[0][7], 3);
    GameController* gs = wave.serverController();
    EXPECT_EQ(gs->getAwards().waveStats.enemiesKilled.get(), 0);
    EXPECT_EQ(gs->getAwards().waveStats.enemiesSpawned.get(), 144);
    EXPECT_FALSE(wave.serverWave()->bCleanSweepLost);
    EXPECT_EQ(gs->state, GC_PLAY);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveSplitCurtains, EveryBirdShotPaysTheCleanSweepOneLeftToItsPathsEndDoesNot) {
    struct Case {
        int32_t index;
        bool bSpareOne;
        int kills;
        bool bPaid;
    };
    const Case cases[] = {{12, false, 144, true}, {96, false, 144, true}, {12, true, 143, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << (c.bSpareOne ? " one spared" : ""));
        WaveHarness wave(c.index);
        ASSERT_TRUE(wave.build());
        // The last bird of act 2's last row rides to its path's end.
        const WaveRowQueue built(wave.serverController());
        ASSERT_EQ(built.birdCount(), 144);
        if (c.bSpareOne) wave.spared.insert(built.birds[2][7][5]->objectUID);
        ASSERT_TRUE(wave.killUntilEnd(4000));
        EXPECT_EQ(wave.kills, c.kills);
        EXPECT_EQ(wave.bCleanSweepPaid, c.bPaid);
        // Removed at its path's end, it neither died nor escaped.
        EXPECT_FALSE(wave.serverWave()->bCleanSweepLost);
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
        EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}

TEST(WaveSplitCurtains, AClientJoiningDuringTheSecondActOfTheLaterFormGetsTheSameTree) {
    WaveHarness wave(96);
    ASSERT_TRUE(wave.build());
    const WaveRowQueue built(wave.serverController());
    WaveRowTimeline play(wave, built);
    std::vector<int32_t> actZero;
    for (const auto& row : built.birds[0])
        for (Enemy* bird : row) actZero.push_back(bird->objectUID);
    // Act 0 shot down as its rows come out, then act 1 half out.
    for (int i = 0; i < 400 && play.setOut[1] < 0; ++i) {
        for (int32_t uid : actZero) {
            Enemy* live = GameRig::twin<Enemy>(wave.server, uid);
            const OqaBase* row = live ? live->getParentObject() : nullptr;
            const OqaBase* set = row ? row->getParentObject() : nullptr;
            if (set && set->objectUID == built.sets[0]->objectUID && !live->bDestroyRequested)
                wave.onServer([&] { live->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
        }
        play.step();
    }
    ASSERT_GE(play.setOut[1], 0);
    play.step(80);
    ASSERT_GE(play.rowOut[1][3], 0);
    ASSERT_LT(play.rowOut[1][7], 0);
    GameClient* late = wave.joinMidWave(false);
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    const WaveHarness::Counts counts = WaveHarness::countLayers(*late);
    EXPECT_EQ(counts, WaveHarness::countLayers(*wave.server));
    // Acts 1 and 2, those in reserves too, alike on both.
    const WaveRowQueue joined(GameRig::controllerOf(late));
    EXPECT_EQ(joined.birdCount(), 96);
    EXPECT_EQ(joined.birdClasses(), WaveRowQueue(wave.serverController()).birdClasses());
    // The joiner's field is the wave's, zoomed to 1.25.
    GameController* seen = GameRig::controllerOf(late);
    ASSERT_NE(seen, nullptr);
    ASSERT_NE(seen->getCurrentWave(), nullptr);
    EXPECT_EQ(seen->getCurrentWave()->zoom, 1.25f);
    ASSERT_TRUE(wave.killUntilEnd(4000));
    EXPECT_TRUE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_TRUE(WaveHarness::countLayers(*late).empty());
    EXPECT_TRUE(RolePair::sameObjectMaps(*wave.server, *late));
}

TEST(WaveSplitCurtainsFromAHost, ANegativeVariantOrASecondBuildEndsTheClientsGameALaterOneBuildsTheLaterForm) {
    struct Case {
        const char* name;
        int32_t variant;
        int builds;
        bool bRefused;
        int pilots, armoured, chicks;
    };
    const Case cases[] = {
        {"variant -1", -1, 1, true, 0, 0, 0},
        {"variant 2", 2, 1, false, 72, 72, 0},
        {"variant 2^31 - 1", 2147483647, 1, false, 72, 72, 0},
        {"variant 0 built twice", 0, 2, true, 0, 0, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostSentWave rig;
        ASSERT_TRUE(rig.make(12, 0x1b7f4908u));
        // The records queued on the server alone, as a host would send them.
        EXPECT_TRUE(rig.send({c.variant}, c.builds, c.bRefused));
        if (c.bRefused) {
            EXPECT_NE(rig.readLog().find("alformed"), std::string::npos) << rig.readLog();
        }
        const std::map<std::string, int> built = WaveRowQueue(rig.clientController()).birdClasses();
        auto count = [&](const char* name) { return built.count(name) ? built.at(name) : 0; };
        EXPECT_EQ(count("_d688ca5d"), c.pilots);
        EXPECT_EQ(count("_d6506f88"), c.armoured);
        EXPECT_EQ(count("_04f73d02"), c.chicks);
        // The server plays on.
        for (int i = 0; i < 5; ++i) rig.tickServerRoot();
        EXPECT_EQ(rig.server->exitReason, NetRole::EXIT_NONE);
        EXPECT_EQ(rig.server->lookupObject(rig.wave->objectUID), rig.wave);
    }
}
