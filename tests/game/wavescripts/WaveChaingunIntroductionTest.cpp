// One turret riding down on a carrier over three looping rows of chicks and
// chickens (campaign index 21), played in the wave harness: the tree, the
// tracks and every bird's commands after the build; the carrier's 5-s
// descent, the first burst of eight eggs and the rows circulating in their
// bands, the middle one the other way; every enemy shot as it appears.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chaingun.h"
#include "game/enemies/Chick.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/projectiles/Egg5.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

struct GatlingRow {
    float y;
    float headingOffset;
    // The track's knots: the first edge, the dip and the other edge, x.
    float edgeX;
    float arm;
    // The entry's start and its bird's kinds along the row.
    float entryX;
    const char* birds[8];
};

const GatlingRow kGatlingRows[3] = {
    {60.0f,
     1.5707964f,
     440.0f,
     -200.0f,
     -200.0f,
     {"chick", "chicken 7", "chick", "chicken 7", "chick", "chicken 7", "chick", "chicken 7"}},
    {12.0f,
     -1.5707964f,
     -440.0f,
     200.0f,
     0.0f,
     {"chicken 11", "chick", "chicken 11", "chick", "chicken 11", "chick", "chicken 11", "chick"}},
    {-36.0f,
     1.5707964f,
     440.0f,
     -200.0f,
     200.0f,
     {"chick", "chicken 15", "chick", "chicken 15", "chick", "chicken 15", "chick", "chicken 15"}},
};

// Where bird j of rows 0 and 2 ends its entry; row 1 mirrors it.
const float kGatlingEntryEndX[8] = {400, 300, 200, 100, 0, -100, -200, -300};

std::string describeGatlingBird(Enemy* e) {
    if (auto* chicken = dynamic_cast<Razizor*>(e)) {
        std::string text = "chicken " + std::to_string(chicken->bodyFrame);
        if (chicken->bodyStyle != Razizor::BODY_ZIGZAG || chicken->lookMode != 2) text += " wrong skin";
        return text;
    }
    return dynamic_cast<Chick*>(e) ? "chick" : "?";
}

struct GatlingTree {
    DummyEnemy* carrier = nullptr;
    Chaingun* turret = nullptr;
    GroupDelay* groups[3] = {};
    HelperBezierPath* tracks[3] = {};
};

bool readGatlingTree(GameController* gc, GatlingTree* tree) {
    const std::vector<OqaBase*> enemies = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    const std::vector<HelperBezierPath*> tracks =
        WaveTree::childrenOf<HelperBezierPath>(gc->getLayer(LAYER_WAVE_HELPERS));
    if (enemies.size() != 5u || tracks.size() != 3u) return false;
    tree->carrier = dynamic_cast<DummyEnemy*>(enemies[0]);
    tree->turret = dynamic_cast<Chaingun*>(enemies[1]);
    for (int i = 0; i < 3; ++i) {
        tree->groups[i] = dynamic_cast<GroupDelay*>(enemies[2 + i]);
        tree->tracks[i] = tracks[i];
        if (!tree->groups[i]) return false;
    }
    return tree->carrier && tree->turret;
}

std::vector<Enemy*> gatlingBirds(GroupDelay* group) {
    std::vector<Enemy*> out;
    for (OqaBase* m : WaveTree::members(group, group->pReserve.get()))
        if (auto* e = dynamic_cast<Enemy*>(m)) out.push_back(e);
    return out;
}

// What stands after the build: the first bird of each row is out.
const WaveHarness::Counts kGatlingCounts = {{"_051088cc", 1}, {"_04d1ee8d", 1}, {"_65285ca8", 3},
                                            {"_a78b27bc", 3}, {"_04f73d02", 2}, {"_1fba92f5", 1}};

}  // namespace

TEST(WaveChaingunIntroduction, BuildsTheTurretOnItsCarrierThreeLoopingTracksAndACheckerboardOfBirds) {
    WaveHarness wave(21);
    ASSERT_TRUE(wave.build());
    for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0x6d980882u);
        EXPECT_FALSE(w->bCleanSweep);
    }
    EXPECT_EQ(wave.countsAfterBuild, kGatlingCounts);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    GatlingTree tree;
    ASSERT_TRUE(readGatlingTree(wave.serverController(), &tree));
    // The descent: from a half-height above the top edge to (0, 120) in 5 s.
    auto* descent = WaveTree::command<NavGotoBezier>(tree.carrier->navigator.get());
    ASSERT_NE(descent, nullptr);
    EXPECT_EQ(descent->speed, 0.2f);
    EXPECT_TRUE(descent->bTimeBased);
    Vector at, control;
    descent->path.getKnot(0, &at, &control);
    EXPECT_EQ(at, Vector(0.0f, 480.0f, 0.0f));
    EXPECT_FLOAT_EQ(control.y, -92.0f);
    descent->path.getKnot(1, &at, &control);
    EXPECT_EQ(at, Vector(0.0f, 120.0f, 0.0f));
    EXPECT_EQ(control, Vector(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(tree.turret->hitPoints, 12000);
    EXPECT_EQ(tree.turret->shotsPerBurst, 8);
    EXPECT_EQ(tree.turret->acquireTargetDelay, 4.0);
    EXPECT_EQ(tree.turret->interBurstDelay, 0.25);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const GatlingRow& row = kGatlingRows[i];
        HelperBezierPath* track = tree.tracks[i];
        EXPECT_EQ(track->phaseRate, 0.03125f);
        EXPECT_FLOAT_EQ(track->headingOffset, row.headingOffset);
        EXPECT_TRUE(track->bLooping);
        ASSERT_EQ(track->path.getSegmentCount(), 2);
        const Vector knots[3] = {Vector(row.edgeX, row.y + 50.0f, 0.0f), Vector(0.0f, row.y - 50.0f, 0.0f),
                                 Vector(-row.edgeX, row.y + 50.0f, 0.0f)};
        for (int k = 0; k < 3; ++k) {
            track->path.getKnot(k, &at, &control);
            EXPECT_EQ(at, knots[k]) << k;
            EXPECT_EQ(control, Vector(row.arm, 0.0f, 0.0f)) << k;
        }
        const std::vector<Enemy*> birds = gatlingBirds(tree.groups[i]);
        ASSERT_EQ(birds.size(), 8u);
        for (int j = 0; j < 8; ++j) {
            SCOPED_TRACE(j);
            Enemy* bird = birds[j];
            EXPECT_EQ(describeGatlingBird(bird), row.birds[j]);
            EXPECT_EQ(bird->navigator->orientation, 1);
            auto* entry = WaveTree::command<NavGotoBezier>(bird->navigator.get());
            auto* hold = WaveTree::command<NavPathPosition>(bird->navigator.get());
            ASSERT_NE(entry, nullptr);
            ASSERT_NE(hold, nullptr);
            EXPECT_EQ(entry->speed, 0.3333333432674408f);
            EXPECT_EQ(entry->duration, 2.0);
            entry->path.getKnot(0, &at, &control);
            EXPECT_EQ(at, Vector(row.entryX, 276.0f, 0.0f));
            EXPECT_EQ(control, Vector(0.0f, -100.0f, 0.0f));
            entry->path.getKnot(1, &at, &control);
            EXPECT_EQ(at, Vector(i == 1 ? -kGatlingEntryEndX[j] : kGatlingEntryEndX[j], row.y, 0.0f));
            EXPECT_EQ(control, Vector(0.0f, -100.0f, 0.0f));
            EXPECT_EQ(hold->pPath.get(), track);
            EXPECT_EQ(hold->fraction, 0.125f * float(j));
            EXPECT_EQ(hold->influenceInterpolation, 2);
            EXPECT_EQ(hold->influenceRate, 1.0f);
        }
    }
}

TEST(WaveChaingunIntroduction, CarrierArrivesAfter5SecondsTheTurretFiresEightEggsAndTheRowsCirculate) {
    // Draws whose birds have settled within a unit of their track's band by 5 s.
    WaveHarness wave(21, 2);
    ASSERT_TRUE(wave.build());
    GameController* gc = wave.serverController();
    GatlingTree tree;
    ASSERT_TRUE(readGatlingTree(gc, &tree));
    std::map<int32_t, double> eggSeen;
    int frame = 0;
    auto playTo = [&](double seconds) {
        for (; frame * GameRig::FRAME < seconds - 1e-9; ++frame) {
            WaveHarness::shelterShips(gc);
            wave.step();
            for (Egg5* egg : WaveTree::childrenOf<Egg5>(gc->getLayer(LAYER_ENEMY_BULLETS)))
                eggSeen.emplace(egg->objectUID, (frame + 1) * GameRig::FRAME);
        }
    };
    playTo(4.5);
    EXPECT_GT(tree.carrier->position.y, 121.0f);
    EXPECT_TRUE(eggSeen.empty());
    playTo(5.02);
    EXPECT_NEAR(tree.carrier->position.y, 120.0f, 0.26f);
    EXPECT_NEAR(tree.turret->position.x, 0.0f, 0.01f);
    EXPECT_NEAR(tree.turret->position.y, 120.0f, 0.26f);
    // Every bird on its track by now (the last out at 0.7 s, 3 s to settle):
    // within its row's band, rows 0 and 2 moving leftwards, row 1 rightwards.
    std::vector<int32_t> uids[3];
    std::vector<float> before[3];
    for (int i = 0; i < 3; ++i) {
        const std::vector<Enemy*> birds = gatlingBirds(tree.groups[i]);
        ASSERT_EQ(birds.size(), 8u);
        for (Enemy* bird : birds) {
            uids[i].push_back(bird->objectUID);
            before[i].push_back(bird->position.x);
            EXPECT_GE(bird->position.y, kGatlingRows[i].y - 51.0f) << i;
            EXPECT_LE(bird->position.y, kGatlingRows[i].y + 51.0f) << i;
        }
    }
    playTo(7.0);
    // Eight eggs, the first after 1 s of waiting and 4 s of aiming, then
    // 0.25 s apart (each on the first frame once its delay ran out).
    ASSERT_EQ(eggSeen.size(), 8u);
    double last = -1.0;
    for (const auto& [uid, seen] : eggSeen) {
        if (last < 0) {
            EXPECT_NEAR(seen, 5.0, 0.03);
        } else {
            EXPECT_GE(seen - last, 0.25 - 1e-6);
            EXPECT_LE(seen - last, 0.25 + GameRig::FRAME + 1e-6);
        }
        last = seen;
    }
    for (int i = 0; i < 3; ++i) {
        const float s = i == 1 ? 1.0f : -1.0f;
        int moved = 0;
        for (size_t j = 0; j < uids[i].size(); ++j) {
            const auto* bird = GameRig::twin<Enemy>(wave.server, uids[i][j]);
            ASSERT_NE(bird, nullptr);
            const float dx = bird->position.x - before[i][j];
            // A bird wrapping round to the far edge aside.
            if (std::fabs(dx) < 300.0f) moved += s * dx > 5.0f ? 1 : 0;
        }
        EXPECT_GE(moved, 7) << i;
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveChaingunIntroduction, EveryBirdAndTheTurretShotAsTheyAppearEndTheWaveAndThePeersAgree) {
    WaveHarness wave(21);
    ASSERT_TRUE(wave.build());
    ASSERT_TRUE(wave.killUntilEnd());
    EXPECT_EQ(wave.kills, 25);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_GE(wave.treeChecks, 2);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
}
