// The surfing wave played in the wave harness at index 5: five crested paths
// across the field, four sets of sixteen rows riding them alternately left
// to right and back, two danger rings in the intro.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/Stats.h"
#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/effects/DangerZoneStrip.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavCommand.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/GameRig.h"
#include "support/WaveHarness.h"
#include "support/WaveRowQueue.h"

TEST(WaveSurfing, BuildsFiveCrestsAndFourSetsOfSixteenRows) {
    WaveHarness wave(5);
    ASSERT_TRUE(wave.build());
    // Out: the paths, the queue with set 0 and its first row of three chickens.
    EXPECT_EQ(wave.countsAfterBuild, (WaveHarness::Counts{
                                         {"_65285ca8", 5}, {"_9de66903", 1}, {"_a78b27bc", 1}, {"_405bf20b", 1}, {"_1fba92f5", 3}}));
    for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0xd02d9351u);
        EXPECT_EQ(w->zoom, 1.0f);
        EXPECT_EQ(w->introLine2, 1507);
        EXPECT_TRUE(w->bCleanSweep);
    }
    const WaveRowQueue b(wave.serverController());
    // Ends 1.1 half-widths out (440), lower as the path's index grows; the
    // crest on the centre line at y 0, 45, 90, 135, 180.
    const float endY[5] = {0.0f, -69.0f, -138.0f, -207.0f, -276.0f};
    const float crestY[5] = {0.0f, 45.0f, 90.0f, 135.0f, 180.0f};
    ASSERT_EQ(b.paths.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const HelperBezierPath* path = b.paths[i];
        EXPECT_EQ(path->style, 0);
        EXPECT_EQ(path->phaseRate, 0.0f);
        EXPECT_EQ(path->headingOffset, 0.0f);
        ASSERT_EQ(path->path.getSegmentCount(), 2);
        const Vector knots[3] = {{-440.0f, endY[i], 0.0f}, {0.0f, crestY[i], 0.0f}, {440.0f, endY[i], 0.0f}};
        const Vector tangents[3] = {{0.0f, 200.0f, 0.0f}, {200.0f, 0.0f, 0.0f}, {0.0f, -200.0f, 0.0f}};
        for (int k = 0; k < 3; ++k) {
            Vector at, tangent;
            path->path.getKnot(k, &at, &tangent);
            EXPECT_FLOAT_EQ(at.x, knots[k].x) << k;
            EXPECT_FLOAT_EQ(at.y, knots[k].y) << k;
            EXPECT_EQ(at.z, 0.0f);
            EXPECT_EQ(tangent.x, tangents[k].x) << k;
            EXPECT_EQ(tangent.y, tangents[k].y) << k;
        }
    }
    ASSERT_NE(b.queue, nullptr);
    EXPECT_EQ(b.queue->numberN, 1);
    ASSERT_EQ(b.sets.size(), 4u);
    const int frames[4] = {0, -8, -16, -24};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(b.sets[r]->batchCount, 1);
        EXPECT_EQ(b.sets[r]->separationDelayMin, 0.35);
        EXPECT_EQ(b.sets[r]->separationDelayMax, 0.35);
        ASSERT_EQ(b.rows[r].size(), 16u);
        const bool bBackwards = r % 2 == 1;
        for (int q = 0; q < 16; ++q) {
            SCOPED_TRACE(q);
            const std::vector<Enemy*>& row = b.birds[r][q];
            // Three chickens on paths 0, 2, 4 in even rows; two chicks on 1, 3 in odd ones.
            ASSERT_EQ(row.size(), q % 2 == 0 ? 3u : 2u);
            for (size_t i = 0; i < row.size(); ++i) {
                const int j = static_cast<int>(i) * 2 + q % 2;
                if (j % 2 == 0) {
                    const auto* chicken = dynamic_cast<Razizor*>(row[i]);
                    ASSERT_NE(chicken, nullptr);
                    EXPECT_EQ(chicken->getRuntimeClass()->classID, 0x1fba92f5u);
                    EXPECT_EQ(chicken->bodyStyle, 0);
                    EXPECT_EQ(chicken->bodyFrame, frames[r]);
                    EXPECT_EQ(chicken->faceStyle, 0);
                    EXPECT_EQ(chicken->brightness, 255);
                    EXPECT_EQ(chicken->lookMode, 2);
                } else {
                    EXPECT_EQ(row[i]->getRuntimeClass()->classID, 0x04f73d02u);
                }
                EXPECT_EQ(row[i]->navigator->orientation, 1);
                NavFollowPath* ride = WaveRowQueue::rideOf(row[i]);
                ASSERT_NE(ride, nullptr);
                EXPECT_EQ(b.pathIndex(ride->pPath.get()), j);
                EXPECT_EQ(ride->fromFraction, bBackwards ? 1.0f : 0.0f);
                EXPECT_EQ(ride->toFraction, bBackwards ? 0.0f : 1.0f);
                EXPECT_EQ(ride->bReverseFacing, bBackwards);
                EXPECT_EQ(ride->pathProgress.curve, 11);
                EXPECT_EQ(ride->pathProgress.speed, 1.0f / 6.0f);
                const std::vector<NavCommand*> commands = WaveRowQueue::commandsOf(row[i]);
                ASSERT_EQ(commands.size(), 2u);
                EXPECT_EQ(commands[0], ride);
                EXPECT_EQ(commands[1]->getRuntimeClass()->classID, 0x5f0520b1u);
            }
        }
    }
    EXPECT_EQ(b.birdClasses(), (std::map<std::string, int>{{"_1fba92f5", 96}, {"_04f73d02", 64}}));
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveSurfing, TheIntroPutsTwoDangerRingsLeftAndRightOnClientsForThreeSeconds) {
    // The field's zoom as the wave before left it: the rings sit 0.8
    // half-widths of that field either side of the centre.
    struct Case {
        float previousZoom;
        float x;
    };
    const Case cases[] = {{1.0f, 320.0f}, {1.25f, 400.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previousZoom);
        WaveHarness wave(5);
        GameController* gs = wave.serverController();
        wave.onServer([&] {
            GameControllerSetZoomRPC::send(gs, c.previousZoom, 1.0f);
            gs->setWave(5);
            gs->gotoState(GC_WAVESETUP, 0);
        });
        wave.step(3);
        GameController* gc = wave.clientController();
        ASSERT_NE(gc, nullptr);
        // None on the server; two on the client, left then right.
        EXPECT_EQ(gs->getLayer(LAYER_EFFECTS_BACK)->firstChild, nullptr);
        std::vector<const DangerZoneStrip*> rings;
        for (BasicLink* link = gc->getLayer(LAYER_EFFECTS_BACK)->firstChild; link; link = link->next)
            if (const auto* ring = dynamic_cast<const DangerZoneStrip*>(static_cast<const Renderable*>(link)))
                rings.push_back(ring);
        ASSERT_EQ(rings.size(), 2u);
        EXPECT_EQ(rings[0]->position.x, -c.x);
        EXPECT_EQ(rings[1]->position.x, c.x);
        for (const DangerZoneStrip* ring : rings) {
            EXPECT_EQ(ring->position.y, 0.0f);
            EXPECT_EQ(ring->position.z, 0.0f);
        }
        // Gone before the wave is built 3 s after the intro, at zoom 1.0.
        ASSERT_TRUE(wave.build());
        EXPECT_EQ(gc->getLayer(LAYER_EFFECTS_BACK)->firstChild, nullptr);
        EXPECT_EQ(gc->getView().getZoom(), 1.0f);
    }
}

TEST(WaveSurfing, RowsRideSixSecondsSurgingAtTheEndsAndOddSetsComeBackFacingTheirWay) {
    WaveHarness wave(5);
    ASSERT_TRUE(wave.build());
    const WaveRowQueue built(wave.serverController());
    ASSERT_EQ(built.birds.size(), 4u);
    WaveRowTimeline play(wave, built);
    // Row 0's chicken on path 4 (the highest crest): a quarter of its 6 s
    // in, past a third of its path (u + sin(2 pi u) / (4 pi) at u = 0.25);
    // at the crest (0, 180) half-way through.
    const int32_t rider = built.birds[0][0][2]->objectUID;
    auto at = [&](int32_t uid) {
        const Enemy* bird = GameRig::twin<Enemy>(wave.server, uid);
        return bird ? bird->navigator->position : Vector(1e9f, 1e9f);
    };
    ASSERT_TRUE(play.stepUntil([&] { return play.setOut[0] >= 0; }, 10));
    play.stepUntil([&] { return play.frame - play.rowOut[0][0] >= 75; }, 100);
    const NavFollowPath* early = WaveRowQueue::rideOf(GameRig::twin<Enemy>(wave.server, rider));
    ASSERT_NE(early, nullptr);
    EXPECT_NEAR(early->pathProgress.value, 0.3296f, 0.01f);
    play.stepUntil([&] { return play.frame - play.rowOut[0][0] >= 150; }, 200);
    const Vector crest = at(rider);
    EXPECT_NEAR(crest.x, 0.0f, 4.0f);
    EXPECT_NEAR(crest.y, 180.0f, 1.0f);
    const NavFollowPath* forwards = WaveRowQueue::rideOf(GameRig::twin<Enemy>(wave.server, rider));
    ASSERT_NE(forwards, nullptr);
    EXPECT_GT(std::cos(forwards->targetAngle), 0.99f);
    // Set 0 left alone: the first row at once, then one every 0.35 s
    // (within the frame in which the group's timer restarts).
    ASSERT_TRUE(play.stepUntil([&] { return play.rowOut[0][15] >= 0; }, 300));
    EXPECT_EQ(play.rowOut[0][0], play.setOut[0]);
    for (int q = 1; q < 16; ++q) {
        const double gap = (play.rowOut[0][q] - play.rowOut[0][q - 1]) * GameRig::FRAME;
        EXPECT_GE(gap, 0.35 - 1e-9) << "row " << q;
        EXPECT_LE(gap, 0.35 + GameRig::FRAME + 1e-9) << "row " << q;
    }
    // Rows gone 6 s after they came out; set 1 comes after the last.
    ASSERT_TRUE(play.stepUntil([&] { return play.rowGone[0][15] >= 0; }, 400));
    for (int q = 0; q < 16; ++q) {
        const double ride = (play.rowGone[0][q] - play.rowOut[0][q]) * GameRig::FRAME;
        EXPECT_NEAR(ride, 6.0, 0.061) << "row " << q;
    }
    EXPECT_LT(play.setOut[1], 0);
    ASSERT_TRUE(play.stepUntil([&] { return play.setOut[1] >= 0; }, 10));
    EXPECT_LE(play.setOut[1] - play.rowGone[0][15], 3);
    // Set 1 from the right: row 0's riders start at x 440 and are over the
    // crest half-way through, facing left (the path's heading plus pi).
    ASSERT_TRUE(play.stepUntil([&] { return play.rowOut[1][0] >= 0; }, 10));
    play.step(1);
    for (Enemy* b : built.birds[1][0]) EXPECT_NEAR(at(b->objectUID).x, 440.0f, 6.0f);
    play.stepUntil([&] { return play.frame - play.rowOut[1][0] >= 150; }, 200);
    const float crests[3] = {0.0f, 90.0f, 180.0f};
    for (size_t i = 0; i < built.birds[1][0].size(); ++i) {
        Enemy* b = built.birds[1][0][i];
        const Vector p = at(b->objectUID);
        EXPECT_NEAR(p.x, 0.0f, 4.0f) << i;
        EXPECT_NEAR(p.y, crests[i], 1.0f) << i;
        const NavFollowPath* ride = WaveRowQueue::rideOf(GameRig::twin<Enemy>(wave.server, b->objectUID));
        ASSERT_NE(ride, nullptr);
        EXPECT_LT(std::cos(ride->targetAngle), -0.99f) << i;
    }
    GameController* gs = wave.serverController();
    EXPECT_EQ(gs->getAwards().waveStats.enemiesKilled.get(), 0);
    EXPECT_FALSE(wave.serverWave()->bCleanSweepLost);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveSurfing, EveryRiderShotPaysTheCleanSweepOneLeftToItsPathsEndDoesNot) {
    struct Case {
        bool bSpareOne;
        int kills;
        bool bPaid;
    };
    const Case cases[] = {{false, 160, true}, {true, 159, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bSpareOne);
        WaveHarness wave(5);
        ASSERT_TRUE(wave.build());
        const WaveRowQueue built(wave.serverController());
        ASSERT_EQ(built.birdCount(), 160);
        if (c.bSpareOne) wave.spared.insert(built.birds[3][15][1]->objectUID);
        ASSERT_TRUE(wave.killUntilEnd(4000));
        EXPECT_EQ(wave.kills, c.kills);
        EXPECT_EQ(wave.bCleanSweepPaid, c.bPaid);
        EXPECT_FALSE(wave.serverWave()->bCleanSweepLost);
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
        EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}
