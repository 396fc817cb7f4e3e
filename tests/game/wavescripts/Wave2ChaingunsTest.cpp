// Two turrets on a dropping carrier, each in three turning rings of barrier
// segments (campaign index 46), played in the wave harness: the tree and its
// commands after the build; the carrier's drop, the turrets' first targets,
// the segments flying in from the side edges and settling on their turning
// rings; the rings vanishing 2 s after the last turret; the end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/BarrierBase.h"
#include "game/enemies/Chaingun.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/GroupDelay.h"
#include "game/navigation/NavSpin.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

struct HeavyMetalRing {
    uint32_t classID;
    int segments;
    float radius;
    float bend;
    // Where every segment starts, and its angle there.
    float startX, startAngle;
    float turnRate;
    // Segment 1's place on the ring and its angle.
    float placeX, placeY, placeAngle;
};

const HeavyMetalRing kHeavyMetalRings[3] = {
    {0xa6f0d82e, 8, 100.0f, 0.78539819f, 440.0f, 1.5707964f, 0.1f, 70.710678f, 70.710678f, 0.78539819f},
    {0xa6f0d82f, 10, 137.5f, 0.49087385f, -440.0f, -1.5707964f, -0.1f, 111.23984f, 80.820473f, 0.62831855f},
    {0xa6f0d830, 12, 175.0f, 0.19634954f, 440.0f, 1.5707964f, 0.1f, 151.55444f, 87.5f, 0.52359878f},
};

// Turret g's place on the field once the carrier stands, and its first
// target time.
const float kHeavyMetalTurretX[2] = {200.0f, -200.0f};
const double kHeavyMetalFirstTarget[2] = {1.0, 2.0};

struct HeavyMetalTree {
    DummyEnemy* carrier = nullptr;
    Chaingun* turrets[2] = {};
    DummyEnemy* centres[2][3] = {};
    GroupDelay* groups[2][3] = {};
};

// The enemy layer in the order of the build: the carrier, then per turret
// the turret and its (centre, group) pairs.
bool readHeavyMetalTree(GameController* gc, HeavyMetalTree* tree) {
    const std::vector<OqaBase*> all = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    if (all.size() != 15u) return false;
    tree->carrier = dynamic_cast<DummyEnemy*>(all[0]);
    for (int g = 0; g < 2; ++g) {
        tree->turrets[g] = dynamic_cast<Chaingun*>(all[1 + 7 * g]);
        for (int k = 0; k < 3; ++k) {
            tree->centres[g][k] = dynamic_cast<DummyEnemy*>(all[2 + 7 * g + 2 * k]);
            tree->groups[g][k] = dynamic_cast<GroupDelay*>(all[3 + 7 * g + 2 * k]);
            if (!tree->centres[g][k] || !tree->groups[g][k]) return false;
        }
        if (!tree->turrets[g]) return false;
    }
    return tree->carrier != nullptr;
}

std::vector<BarrierBase*> heavyMetalSegments(GroupDelay* group) {
    std::vector<BarrierBase*> out;
    for (OqaBase* m : WaveTree::members(group, group->pReserve.get()))
        if (auto* b = dynamic_cast<BarrierBase*>(m)) out.push_back(b);
    return out;
}

// What stands in the layers after the build: the carrier and six ring
// centres, two turrets, six ring groups, and the first segment out of each
// reserve (the rest wait, counted per ring below).
const WaveHarness::Counts kHeavyMetalCounts = {{"_051088cc", 7}, {"_04d1ee8d", 2}, {"_a78b27bc", 6},
                                               {"_a6f0d82e", 2}, {"_a6f0d82f", 2}, {"_a6f0d830", 2}};

}  // namespace

TEST(Wave2Chainguns, BuildsTwoTurretsOnTheCarrierEachInThreeRingsOfSegmentsStartedBeyondTheSideEdges) {
    WaveHarness wave(46);
    ASSERT_TRUE(wave.build());
    for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0xccb6d605u);
        EXPECT_EQ(w->variant, 0);
        EXPECT_FALSE(w->bCleanSweep);
    }
    EXPECT_EQ(wave.countsAfterBuild, kHeavyMetalCounts);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    HeavyMetalTree tree;
    ASSERT_TRUE(readHeavyMetalTree(wave.serverController(), &tree));
    EXPECT_FALSE(tree.carrier->bBlocksWaveEnd);
    EXPECT_EQ(tree.carrier->navigator->orientation, 0);
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE(g);
        Chaingun* turret = tree.turrets[g];
        EXPECT_EQ(turret->hitPoints, 14000);
        EXPECT_EQ(turret->shotsPerBurst, 3);
        EXPECT_EQ(turret->acquireTargetDelay, 2.0);
        EXPECT_EQ(turret->interBurstDelay, 0.25);
        EXPECT_TRUE(turret->bBlocksWaveEnd);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            const HeavyMetalRing& ring = kHeavyMetalRings[k];
            auto* spin = WaveTree::command<NavSpin>(tree.centres[g][k]->navigator.get());
            ASSERT_NE(spin, nullptr);
            EXPECT_FLOAT_EQ(spin->turnRate, ring.turnRate);
            EXPECT_EQ(spin->pAttachedFormation.get(), tree.carrier);
            GroupDelay* group = tree.groups[g][k];
            EXPECT_EQ(group->batchCount, 1);
            EXPECT_EQ(group->separationDelayMin, 0.1);
            EXPECT_EQ(group->separationDelayMax, 0.1);
            const std::vector<BarrierBase*> segments = heavyMetalSegments(group);
            ASSERT_EQ(segments.size(), static_cast<size_t>(ring.segments));
            for (int i = 0; i < ring.segments; ++i) {
                BarrierBase* s = segments[i];
                EXPECT_EQ(s->getRuntimeClass()->classID, ring.classID);
                EXPECT_FLOAT_EQ(s->bendAngle, ring.bend);
                EXPECT_EQ(s->angleOffset, 0.0f);
                EXPECT_EQ(s->scale.x, 1.0f);
                EXPECT_EQ(s->anchor.get(), nullptr);
                EXPECT_TRUE(s->bLeavesAtWaveEnd);
                EXPECT_FALSE(s->bBlocksWaveEnd);
                auto* place = WaveTree::command<NavStatic>(s->navigator.get());
                ASSERT_NE(place, nullptr);
                EXPECT_EQ(place->pAttachedFormation.get(), tree.centres[g][k]);
                EXPECT_EQ(place->influenceInterpolation, 3);
                EXPECT_EQ(place->influenceRate, 0.25f);
                EXPECT_NEAR(std::hypot(place->targetPosition.x, place->targetPosition.y), ring.radius, 1e-3);
                if (i == 1) {
                    EXPECT_NEAR(place->targetPosition.x, ring.placeX, 1e-3);
                    EXPECT_NEAR(place->targetPosition.y, ring.placeY, 1e-3);
                    EXPECT_FLOAT_EQ(place->targetAngle, ring.placeAngle);
                }
                // Not yet released: still where the jump put it.
                if (s->parent == group->pReserve.get()) {
                    auto* start = dynamic_cast<NavStatic*>(s->navigator->previousCommand.get());
                    ASSERT_NE(start, nullptr);
                    EXPECT_EQ(start->targetPosition, Vector(ring.startX, 0.0f, 0.0f));
                    EXPECT_FLOAT_EQ(start->targetAngle, ring.startAngle);
                    EXPECT_EQ(start->pAttachedFormation.get(), nullptr);
                }
            }
        }
    }
}

TEST(Wave2Chainguns, CarrierStandsAfter1SecondSegmentsSettleOnTheirTurningRingsAndVanishAfterTheTurrets) {
    WaveHarness wave(46);
    ASSERT_TRUE(wave.build());
    GameController* gc = wave.serverController();
    HeavyMetalTree tree;
    ASSERT_TRUE(readHeavyMetalTree(gc, &tree));
    double firstTarget[2] = {-1.0, -1.0};
    // First frame: every released segment still at its side edge.
    WaveHarness::shelterShips(gc);
    wave.step();
    for (int g = 0; g < 2; ++g)
        for (int k = 0; k < 3; ++k) {
            const std::vector<BarrierBase*> out = WaveTree::childrenOf<BarrierBase>(tree.groups[g][k]);
            ASSERT_FALSE(out.empty());
            // A fiftieth of the 4-s blend: hardly away from the edge.
            for (BarrierBase* s : out) EXPECT_NEAR(s->position.x, kHeavyMetalRings[k].startX, 20.0f) << g << k;
        }
    // 1.1 s of play: the carrier arrived, turret 0 has picked its target.
    int frame = 1;
    auto playTo = [&](double seconds) {
        for (; frame * GameRig::FRAME < seconds - 1e-9; ++frame) {
            WaveHarness::shelterShips(gc);
            wave.step();
            for (int g = 0; g < 2; ++g)
                if (firstTarget[g] < 0 && tree.turrets[g]->state == Chaingun::STATE_ACQUIRE)
                    firstTarget[g] = (frame + 1) * GameRig::FRAME;
        }
    };
    playTo(1.1);
    EXPECT_NEAR(tree.carrier->position.x, 0.0f, 0.01f);
    EXPECT_NEAR(tree.carrier->position.y, 120.0f, 0.26f);
    for (int g = 0; g < 2; ++g) {
        EXPECT_NEAR(tree.turrets[g]->position.x, kHeavyMetalTurretX[g], 0.26f);
        EXPECT_NEAR(tree.turrets[g]->position.y, 120.0f, 0.26f);
    }
    // The last segment leaves its reserve at 1.1 s and settles 4 s later.
    playTo(5.3);
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE(g);
        EXPECT_NEAR(firstTarget[g], kHeavyMetalFirstTarget[g], 0.03);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            // Counter-clockwise a tenth of a radian a second, ring 1 the other way.
            const float turned = std::remainder(tree.centres[g][k]->navigator->heading, 6.2831853f);
            EXPECT_NEAR(turned, kHeavyMetalRings[k].turnRate * 5.3f, 0.03f);
            const std::vector<BarrierBase*> segments = heavyMetalSegments(tree.groups[g][k]);
            ASSERT_EQ(segments.size(), static_cast<size_t>(kHeavyMetalRings[k].segments));
            for (size_t i = 0; i < segments.size(); ++i) {
                const Vector at = segments[i]->position;
                const float dx = at.x - kHeavyMetalTurretX[g], dy = at.y - 120.0f;
                EXPECT_NEAR(std::hypot(dx, dy), kHeavyMetalRings[k].radius, 0.5f) << i;
                // On its place of the turned ring; a ring centre's frame
                // (its facing) lies a quarter turn behind its heading.
                const float a =
                    turned - 1.5707964f + 6.2831853f * static_cast<float>(i) / static_cast<float>(segments.size());
                EXPECT_NEAR(dx, kHeavyMetalRings[k].radius * std::cos(a), 0.5f) << i;
                EXPECT_NEAR(dy, kHeavyMetalRings[k].radius * std::sin(a), 0.5f) << i;
            }
        }
    }
    // The turrets shot: the rings stand 2 s more, then vanish, then the end.
    wave.onServer([&] {
        for (Chaingun* t : tree.turrets) t->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    // Groups go once empty: the segments are followed by UID.
    std::vector<int32_t> uids;
    for (auto& groups : tree.groups)
        for (GroupDelay* group : groups)
            for (BarrierBase* segment : heavyMetalSegments(group)) uids.push_back(segment->objectUID);
    ASSERT_EQ(uids.size(), 60u);
    auto standing = [&] {
        int n = 0;
        for (int32_t uid : uids) {
            const auto* segment = GameRig::twin<BarrierBase>(wave.server, uid);
            n += segment && !segment->bDestroyRequested ? 1 : 0;
        }
        return n;
    };
    const int shot = frame;
    int gone = -1, ended = -1;
    for (; frame < shot + 300 && ended < 0; ++frame) {
        WaveHarness::shelterShips(gc);
        wave.step();
        if (gone < 0 && gc->state != GC_PLAY) ADD_FAILURE() << "the wave ended before its rings left";
        if (gone < 0 && standing() == 0) gone = frame;
        if (gc->state >= GC_WAVEEND) ended = frame;
    }
    ASSERT_GE(gone, 0);
    ASSERT_GE(ended, 0);
    EXPECT_GT((gone - shot) * GameRig::FRAME, 2.0);
    EXPECT_LT((gone - shot) * GameRig::FRAME, 2.3);
    EXPECT_LE(ended - gone, 5);
    EXPECT_EQ(gc->getAwards().waveStats.enemiesKilled.get(), 2);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave2Chainguns, BothTurretsShotAsTheyAppearEndTheWaveWithoutACleanSweepAndThePeersAgree) {
    WaveHarness wave(46);
    ASSERT_TRUE(wave.build());
    ASSERT_TRUE(wave.killUntilEnd());
    EXPECT_EQ(wave.kills, 2);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_GE(wave.treeChecks, 2);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
}
