// The vertical-fence wave (index 83) played in the wave harness: three sets
// of 3, 4 and 5 units, one set at a time; a unit is a chick saucer above a
// barrier sphere joined by a fence that flashes 1 s on, 4 s off, the units
// of a set half a second apart, while the unit sweeps sideways.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "engine/net/NetRootObject.h"
#include "game/controller/GameController.h"
#include "game/enemies/BarrierSphere.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/Fence.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameServer.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

struct FenceUnit {
    EnemyGroup* unit = nullptr;
    UfoSaucerChick* saucer = nullptr;
    BarrierSphere* sphere = nullptr;
    Fence* fence = nullptr;
};

struct FenceSet {
    EnemyGroup* set = nullptr;
    std::vector<FenceUnit> units;
};

struct VerticalBuilt {
    GroupFirstN* queue = nullptr;
    std::vector<FenceSet> sets;
};

VerticalBuilt findVertical(GameController* gc) {
    VerticalBuilt b;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    if (top.size() != 1 || !(b.queue = dynamic_cast<GroupFirstN*>(top[0]))) return b;
    for (OqaBase* s : WaveTree::members(b.queue, b.queue->pReserve.get())) {
        FenceSet set;
        set.set = dynamic_cast<EnemyGroup*>(s);
        // Each unit, then its fence.
        for (OqaBase* child : WaveTree::children(s)) {
            if (auto* unit = dynamic_cast<EnemyGroup*>(child)) {
                FenceUnit u;
                u.unit = unit;
                const std::vector<OqaBase*> inside = WaveTree::children(unit);
                if (inside.size() == 2) {
                    u.saucer = dynamic_cast<UfoSaucerChick*>(inside[0]);
                    u.sphere = dynamic_cast<BarrierSphere*>(inside[1]);
                }
                set.units.push_back(u);
            } else if (auto* fence = dynamic_cast<Fence*>(child)) {
                if (!set.units.empty()) set.units.back().fence = fence;
            }
        }
        b.sets.push_back(set);
    }
    return b;
}

void verticalStep(WaveHarness& wave, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

bool verticalLive(WaveHarness& wave, int32_t uid) {
    const auto* e = GameRig::twin<Enemy>(wave.server, uid);
    return e && !e->bDestroyRequested;
}

// Draws of the test's own generator, outside any role's check.
struct VerticalDrawsAllowed {
    bool (*saved)() = NetRandom::drawAllowed;
    VerticalDrawsAllowed() { NetRandom::drawAllowed = NetRandom::allowAlways; }
    ~VerticalDrawsAllowed() { NetRandom::drawAllowed = saved; }
};

}  // namespace

TEST(WaveVerticalFences, BuildsThreeSetsOfThreeFourAndFiveSaucerAndSphereUnitsJoinedByFences) {
    WaveHarness wave(83);
    wave.onServer([&] { wave.server->getRoot()->seedRandom(7); });
    ASSERT_TRUE(wave.build());
    EXPECT_EQ(wave.countsAfterBuild,
              (WaveHarness::Counts{
                  {"_9de66903", 1}, {"_405bf20b", 4}, {"_40e8398e", 3}, {"_52b86fcf", 3}, {"_052bf6a1", 3}}));
    const VerticalBuilt b = findVertical(wave.serverController());
    ASSERT_NE(b.queue, nullptr);
    EXPECT_EQ(b.queue->numberN, 1);
    ASSERT_EQ(b.sets.size(), 3u);
    // The sphere's turn and depth per unit, in creation order.
    std::vector<float> turns, depths;
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const FenceSet& set = b.sets[s];
        ASSERT_NE(set.set, nullptr);
        ASSERT_EQ(set.units.size(), static_cast<size_t>(3 + s));
        for (int m = 0; m < 3 + s; ++m) {
            SCOPED_TRACE(m);
            const FenceUnit& u = set.units[m];
            ASSERT_NE(u.saucer, nullptr);
            ASSERT_NE(u.sphere, nullptr);
            ASSERT_NE(u.fence, nullptr);
            EXPECT_EQ(u.unit->group.get(), set.set);
            EXPECT_EQ(u.unit->navigator->orientation, 0);
            EXPECT_EQ(u.unit->navigator->loopMode, 1);
            const auto* sweep = WaveTree::command<NavGotoBezierCustom>(u.unit->navigator.get());
            ASSERT_NE(sweep, nullptr);
            EXPECT_EQ(sweep->speed, 100.0f);
            EXPECT_FALSE(sweep->bTimeBased);
            EXPECT_EQ(sweep->targetBoxA[0], -0.8f);
            EXPECT_EQ(sweep->targetBoxA[1], 0.0f);
            EXPECT_EQ(sweep->targetBoxB[0], 0.8f);
            EXPECT_EQ(sweep->targetBoxB[1], 0.0f);
            EXPECT_EQ(sweep->tangentLength, 200.0f);
            // Both start 276 up in the unit and sink onto their holds.
            EXPECT_EQ(u.saucer->navigator->orientation, 0);
            for (const Enemy* e : {static_cast<const Enemy*>(u.saucer), static_cast<const Enemy*>(u.sphere)}) {
                const NavCommand* jump = e->navigator->previousCommand.get();
                if (s > 0) {
                    ASSERT_NE(jump, nullptr);
                    EXPECT_EQ(jump->targetPosition.y, 276.0f);
                    EXPECT_EQ(jump->pAttachedFormation.get(), u.unit);
                }
                EXPECT_EQ(e->group.get(), u.unit);
            }
            const auto* above = WaveTree::command<NavStatic>(u.saucer->navigator.get());
            const auto* below = WaveTree::command<NavStatic>(u.sphere->navigator.get());
            ASSERT_NE(above, nullptr);
            ASSERT_NE(below, nullptr);
            EXPECT_EQ(above->targetPosition.x, 0.0f);
            EXPECT_EQ(above->targetPosition.y, 192.0f);
            EXPECT_EQ(above->influenceInterpolation, 3);
            EXPECT_EQ(above->influenceRate, 1.0f);
            EXPECT_EQ(above->pAttachedFormation.get(), u.unit);
            EXPECT_EQ(below->targetPosition.x, 0.0f);
            EXPECT_GE(below->targetPosition.y, -192.0f);
            EXPECT_LE(below->targetPosition.y, 0.0f);
            EXPECT_EQ(below->influenceInterpolation, 3);
            EXPECT_EQ(below->influenceRate, 0.25f);
            EXPECT_EQ(below->pAttachedFormation.get(), u.unit);
            EXPECT_EQ(u.sphere->anchor.get(), u.saucer);
            EXPECT_EQ(u.sphere->bendAngle, 0.0f);
            turns.push_back(u.sphere->angleOffset);
            depths.push_back(below->targetPosition.y);
            // The fence: a plain child of the set, not a member.
            EXPECT_EQ(u.fence->getParentObject(), set.set);
            EXPECT_EQ(u.fence->group.get(), nullptr);
            EXPECT_EQ(u.fence->endPoint1.get(), u.saucer);
            EXPECT_EQ(u.fence->endPoint2.get(), u.sphere);
            EXPECT_EQ(u.fence->endInset, 35.0f);
            EXPECT_EQ(u.fence->onTime, 1.0);
            EXPECT_EQ(u.fence->offTime, 4.0);
            // A waiting set is not ticked: its warnings still 1 s before
            // the first switch-on at 2 + 0.5 m s.
            if (s > 0) {
                EXPECT_EQ(u.fence->warningTimer, 1.0 + 0.5 * m);
            }
        }
    }
    // The same generator from the same seed: after what the game flow drew
    // before the build, 24 draws in a row, a turn in [0, 2 pi) and a depth
    // in [-0.8, 0) half-heights per unit.
    VerticalDrawsAllowed anyDraw;
    int matches = 0;
    for (int skip = 0; skip < 64; ++skip) {
        NetRandom same;
        same.seed(7);
        for (int i = 0; i < skip; ++i) same.next();
        bool bAll = true;
        for (size_t i = 0; i < turns.size() && bAll; ++i) {
            const float turn = same.getF(6.2831855f);
            const float depth = (-0.8f + same.getF(0.8f)) * 240.0f;
            bAll = turn == turns[i] && depth == depths[i];
        }
        matches += bAll ? 1 : 0;
    }
    EXPECT_EQ(turns.size(), 12u);
    EXPECT_EQ(matches, 1);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveVerticalFences, FencesFlashOneSecondInFiveHalfASecondApartWhileUnitsSweepSideways) {
    // Draws for which every unit is inside the sweep's box at the end: the
    // curve of a turn can carry a unit past it.
    WaveHarness wave(83, 1);
    ASSERT_TRUE(wave.build());
    const VerticalBuilt b = findVertical(wave.serverController());
    ASSERT_EQ(b.sets.size(), 3u);
    const std::vector<FenceUnit>& units = b.sets[0].units;
    ASSERT_EQ(units.size(), 3u);
    const double t0 = wave.time - GameRig::FRAME;
    std::vector<std::vector<double>> switched(3);
    std::vector<int32_t> state(3, 0);
    for (int m = 0; m < 3; ++m) EXPECT_EQ(units[m].fence->state, Fence::STATE_OFF);
    while (wave.time - t0 < 9.1) {
        verticalStep(wave);
        for (int m = 0; m < 3; ++m) {
            if (units[m].fence->state == state[m]) continue;
            state[m] = units[m].fence->state;
            switched[m].push_back(wave.time - t0);
        }
        // Targets on the unit's line: sideways only, but for float rounding in the turns.
        for (const FenceUnit& u : units) ASSERT_NEAR(u.unit->position.y, 0.0f, 1.0f);
    }
    // Each switch on the first frame past its time, each late one adding up.
    auto onTime = [](double actual, double expected, int chain) {
        return actual >= expected - 1e-6 && actual <= expected + chain * GameRig::FRAME + 1e-6;
    };
    const double kSwitches[3][4] = {{2.0, 3.0, 7.0, 8.0}, {2.5, 3.5, 7.5, 8.5}, {3.0, 4.0, 8.0, 9.0}};
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        ASSERT_EQ(switched[m].size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_PRED3(onTime, switched[m][i], kSwitches[m][i], i + 2) << i;
    }
    // Settled: saucers 192 above their unit, spheres on their depth below it.
    for (const FenceUnit& u : units) {
        const auto* below = WaveTree::command<NavStatic>(u.sphere->navigator.get());
        ASSERT_NE(below, nullptr);
        EXPECT_NEAR(u.saucer->position.y - u.unit->position.y, 192.0f, 0.5f);
        EXPECT_NEAR(u.sphere->position.y - u.unit->position.y, below->targetPosition.y, 0.5f);
        EXPECT_LT(std::fabs(u.unit->position.x), 320.5f);
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveVerticalFences, ShootingSaucerOrSphereEndsThatFenceAtOnceAndAnEmptiedSetLetsTheNextIn) {
    struct Case {
        // Units of set 0 whose saucer, or sphere, is shot.
        std::vector<int> saucers, spheres;
        std::vector<bool> fencesStanding;
        bool bNextSetOut;
    };
    const Case cases[] = {
        {{1}, {}, {true, false, true}, false},
        {{}, {1}, {true, false, true}, false},
        {{0, 1, 2}, {}, {false, false, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saucers.size() * 10 + c.spheres.size());
        WaveHarness wave(83);
        ASSERT_TRUE(wave.build());
        GameController* gs = wave.serverController();
        const VerticalBuilt b = findVertical(gs);
        ASSERT_EQ(b.sets.size(), 3u);
        const std::vector<FenceUnit>& units = b.sets[0].units;
        ASSERT_EQ(units.size(), 3u);
        std::vector<int32_t> fences;
        for (const FenceUnit& u : units) fences.push_back(u.fence->objectUID);
        const int32_t set0 = b.sets[0].set->objectUID;
        verticalStep(wave, 10);
        wave.onServer([&] {
            for (int m : c.saucers) units[m].saucer->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
            for (int m : c.spheres) units[m].sphere->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
        });
        verticalStep(wave, 2);
        std::vector<bool> standing;
        for (int32_t uid : fences) standing.push_back(verticalLive(wave, uid));
        EXPECT_EQ(standing, c.fencesStanding);
        verticalStep(wave, 8);
        EXPECT_EQ(verticalLive(wave, set0), !c.bNextSetOut);
        EXPECT_EQ(b.sets[1].set->getParentObject() == b.queue, c.bNextSetOut);
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}
