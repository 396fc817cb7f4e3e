// The four-lane wave at index 26: three convoys of twelve columns, a column
// of four birds a second, each bird crossing its lane from beyond one side
// to beyond the other on an S in 8 s; neighbouring lanes run opposite ways
// and each convoy reverses the one before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveRowQueue.h"

namespace {

// Lane heights at H = 480, bottom lane first.
constexpr float kLaneY[4] = {-24.0f, 36.0f, 96.0f, 156.0f};
// Where each convoy's lanes start (x 440 on the side they come from).
constexpr float kStartX[3][4] = {
    {440.0f, -440.0f, 440.0f, -440.0f}, {-440.0f, 440.0f, -440.0f, 440.0f}, {440.0f, -440.0f, 440.0f, -440.0f}};
// Per lane, column by column: c chick, s saucer, otherwise a chicken.
const char* const kKinds[4] = {"cccccccccccc", "c-c-c-c-c-c-", "c--c--c--c--", "c-s-c-s-c-s-"};
// Chickens' body frames by convoy and lane (lane 0 has none).
constexpr int32_t kFrames[3][4] = {{0, 30, 28, 26}, {0, 22, 20, 18}, {0, 14, 12, 10}};

}  // namespace

TEST(Wave4LaneCrossing, BuildsThreeConvoysOfTwelveColumnsOfFourBirdsByTheLaneTable) {
    WaveHarness wave(26);
    ASSERT_TRUE(wave.build());
    for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0x34bc03afu);
        EXPECT_EQ(w->introLine2, 1452);
        EXPECT_TRUE(w->bCleanSweep);
        EXPECT_EQ(w->zoom, 1.0f);
    }
    const WaveRowQueue b(wave.serverController());
    ASSERT_NE(b.queue, nullptr);
    EXPECT_EQ(b.queue->numberN, 1);
    ASSERT_EQ(b.sets.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "convoy " << i);
        const GroupDelay* convoy = b.sets[i];
        EXPECT_EQ(convoy->batchCount, 1);
        EXPECT_FALSE(convoy->bForceSpawnIfEmpty);
        EXPECT_EQ(convoy->separationDelayMin, 1.0);
        EXPECT_EQ(convoy->separationDelayMax, 1.0);
        ASSERT_EQ(b.birds[i].size(), 12u);
        for (size_t j = 0; j < 12; ++j) {
            ASSERT_EQ(b.birds[i][j].size(), 4u);
            for (size_t k = 0; k < 4; ++k) {
                SCOPED_TRACE(testing::Message() << "column " << j << ", lane " << k);
                Enemy* bird = b.birds[i][j][k];
                switch (kKinds[k][j]) {
                    case 'c':
                        EXPECT_EQ(bird->getRuntimeClass()->classID, 0x04f73d02u);
                        EXPECT_EQ(bird->hitPoints, 150);
                        break;
                    case 's':
                        EXPECT_EQ(bird->getRuntimeClass()->classID, 0xe293ad02u);
                        EXPECT_EQ(bird->hitPoints, 1400);
                        break;
                    default: {
                        const auto* chicken = dynamic_cast<const Razizor*>(bird);
                        ASSERT_NE(chicken, nullptr);
                        EXPECT_EQ(chicken->getRuntimeClass()->classID, 0x1fba92f5u);
                        EXPECT_EQ(chicken->bodyStyle, 0);
                        EXPECT_EQ(chicken->bodyFrame, kFrames[i][k]);
                        EXPECT_EQ(chicken->lookMode, 2);
                        EXPECT_EQ(bird->hitPoints, 300);
                    }
                }
                EXPECT_EQ(bird->navigator->orientation, 0);
                const std::vector<NavCommand*> steps = WaveRowQueue::commandsOf(bird);
                ASSERT_EQ(steps.size(), 2u);
                const auto* crossing = dynamic_cast<const NavGotoBezier*>(steps[0]);
                ASSERT_NE(crossing, nullptr);
                EXPECT_NE(dynamic_cast<const NavKill*>(steps[1]), nullptr);
                EXPECT_TRUE(crossing->bTimeBased);
                EXPECT_EQ(crossing->speed, 0.125f);
                EXPECT_EQ(crossing->curveEasing, 11);
                ASSERT_EQ(crossing->path.getSegmentCount(), 1);
                Vector from, to, c0, c1;
                crossing->path.getKnot(0, &from, &c0);
                crossing->path.getKnot(1, &to, &c1);
                const float s = kStartX[i][k] < 0.0f ? 1.0f : -1.0f;
                EXPECT_EQ(from, Vector(kStartX[i][k], kLaneY[k], 0.0f));
                EXPECT_EQ(to, Vector(-kStartX[i][k], kLaneY[k], 0.0f));
                EXPECT_EQ(c0, Vector(400.0f * s, 100.0f * s, 0.0f));
                EXPECT_EQ(c1, Vector(400.0f * s, 100.0f * s, 0.0f));
            }
        }
    }
    EXPECT_EQ(b.birdClasses(), (std::map<std::string, int>{{"_04f73d02", 75}, {"_1fba92f5", 60}, {"_e293ad02", 9}}));
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave4LaneCrossing, ColumnsLeaveASecondApartCrossInEightSecondsAndTheNextConvoyComesBackTheOtherWay) {
    WaveHarness wave(26);
    ASSERT_TRUE(wave.build());
    const WaveRowQueue b(wave.serverController());
    ASSERT_EQ(b.sets.size(), 3u);
    WaveRowTimeline timeline(wave, b);
    constexpr double F = WaveHarness::FRAME;
    // Halfway through its 8 s the first column stands across the centre on its lanes.
    ASSERT_TRUE(timeline.stepUntil([&] { return timeline.rowOut[0][0] >= 0; }, 5));
    timeline.step(static_cast<int>(std::lround(4.0 / F)));
    for (size_t k = 0; k < 4; ++k) {
        const Enemy* bird = b.birds[0][0][k];
        EXPECT_NEAR(bird->position.x, 0.0f, 3.0f) << k;
        EXPECT_NEAR(bird->position.y, kLaneY[k], 3.0f) << k;
    }
    // Convoy 1 comes out once convoy 0's last column is taken off.
    ASSERT_TRUE(timeline.stepUntil([&] { return timeline.setOut[1] >= 0 && timeline.rowOut[1][0] >= 0; }, 1000));
    // A column a second after the one before (to the frame), each gone 8 s
    // after it came out.
    for (int j = 0; j < 12; ++j) {
        SCOPED_TRACE(testing::Message() << "column " << j);
        if (j > 0) {
            EXPECT_NEAR((timeline.rowOut[0][j] - timeline.rowOut[0][j - 1]) * F, 1.0, 1.01 * F);
        }
        ASSERT_GE(timeline.rowGone[0][j], 0);
        EXPECT_NEAR((timeline.rowGone[0][j] - timeline.rowOut[0][j]) * F, 8.0, 2.01 * F);
    }
    EXPECT_NEAR((timeline.setOut[1] - timeline.rowGone[0][11]) * F, 0.0, 2.01 * F);
    // Its first column enters every lane from the other side.
    timeline.step(5);
    for (size_t k = 0; k < 4; ++k) {
        const Enemy* bird = b.birds[1][0][k];
        EXPECT_GT(bird->position.x * kStartX[1][k], 0.0f) << k;
        EXPECT_GT(std::abs(bird->position.x), 380.0f) << k;
    }
    EXPECT_EQ(wave.kills, 0);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave4LaneCrossing, EveryBirdShotPaysTheCleanSweepForEveryKillOneLeftToItsLanesEndDoesNot) {
    // 75 chicks, 60 chickens, 9 saucers, their 9 wrecks and 9 pilots.
    struct Case {
        bool bSpareOne;
        int kills;
        bool bPaid;
    };
    for (const Case& c : {Case{false, 162, true}, Case{true, 161, false}}) {
        SCOPED_TRACE(c.bSpareOne ? "the last column's lane 0 chick spared" : "all shot");
        WaveHarness wave(26);
        wave.bOnScreenKills = true;
        ASSERT_TRUE(wave.build());
        GameController* gs = wave.serverController();
        const WaveRowQueue b(gs);
        ASSERT_EQ(b.birdCount(), 144);
        const int32_t spared = b.birds[2][11][0]->objectUID;
        if (c.bSpareOne) wave.spared.insert(spared);
        ASSERT_TRUE(wave.killUntilEnd());
        EXPECT_EQ(wave.kills, c.kills);
        EXPECT_EQ(wave.bCleanSweepPaid, c.bPaid);
        // The bonus's amount is the wave's count of kills.
        EXPECT_EQ(gs->getAwards().waveStats.enemiesKilled.get(), c.kills);
        EXPECT_EQ(gs->getAwards().waveStats.enemiesSpawned.get(), 162);
        EXPECT_EQ(GameRig::twin<Enemy>(wave.server, spared), nullptr);
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
        EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}
