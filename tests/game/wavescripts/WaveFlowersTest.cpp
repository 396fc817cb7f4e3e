// The flowers wave played in the wave harness: a twelve-knot petal loop,
// three drifting anchors each with a still frame, and per flower four
// squads of sixteen chicks riding the loop round the frame and four
// chickens at the anchor's centre, one squad and one chicken at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Raw pointers into the server's object tree, gathered once by findFlowers after the build and
// owned by the game. Index k means the same flower in all the arrays and lists, and chicks[k][j]
// are the chicks of squads[k][j]. A null pointer means the object was absent or of another class.
struct FlowersBuilt {
    HelperBezierPath* petals = nullptr;
    DummyEnemy* anchors[3] = {};
    DummyEnemy* frames[3] = {};
    GroupFirstN* squadQueues[3] = {};
    GroupFirstN* chickenQueues[3] = {};
    // Per flower, per squad, the chicks; per flower the chickens.
    std::vector<std::vector<GroupDelay*>> squads;
    std::vector<std::vector<std::vector<Chick*>>> chicks;
    std::vector<std::vector<Razizor*>> chickens;
};

// Finds the wave's objects by their place in the layers, so a change in the order in which the
// wave creates them breaks the lookup. It asserts nothing itself: what does not fit stays null or
// empty, and the tests check for that.
FlowersBuilt findFlowers(GameController* gc) {
    FlowersBuilt b;
    const std::vector<HelperBezierPath*> paths = WaveTree::childrenOf<HelperBezierPath>(gc->getLayer(LAYER_WAVE_HELPERS));
    if (paths.size() == 1) b.petals = paths[0];
    // Anchor and frame per flower, then squad and chicken queues per flower.
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    // Three each of anchors, frames, squad queues and chicken queues make 12. With any other count
    // the places read below would mean nothing, so the outer lists stay empty and a test that
    // asserts a size of 3 stops there.
    if (top.size() != 12) return b;
    for (int k = 0; k < 3; ++k) {
        b.anchors[k] = dynamic_cast<DummyEnemy*>(top[static_cast<size_t>(2 * k)]);
        b.frames[k] = dynamic_cast<DummyEnemy*>(top[static_cast<size_t>(2 * k + 1)]);
        // The anchor and frame pairs fill places 0 to 5, so the queue pairs start at 6. Flower 1,
        // for example, has its anchor at 2, its frame at 3, its squad queue at 8 and its chicken
        // queue at 9.
        b.squadQueues[k] = dynamic_cast<GroupFirstN*>(top[static_cast<size_t>(6 + 2 * k)]);
        b.chickenQueues[k] = dynamic_cast<GroupFirstN*>(top[static_cast<size_t>(7 + 2 * k)]);
        b.squads.emplace_back();
        b.chicks.emplace_back();
        b.chickens.emplace_back();
        // This flower's lists were added before the check, so a missing queue leaves them empty at
        // k and the later flowers keep their own index.
        if (!b.squadQueues[k] || !b.chickenQueues[k]) continue;
        // This takes in the squad already let out as well as those in the reserve: the queue has
        // one squad out at a time, yet the build test expects all four here.
        for (OqaBase* s : WaveTree::members(b.squadQueues[k], b.squadQueues[k]->pReserve.get())) {
            auto* squad = dynamic_cast<GroupDelay*>(s);
            if (!squad) continue;
            b.squads.back().push_back(squad);
            b.chicks.back().emplace_back();
            // A member of another class goes in as null instead of being skipped, so the row keeps
            // its length and the null check in the build test points at the wrong one.
            for (OqaBase* c : WaveTree::members(squad, squad->pReserve.get()))
                b.chicks.back().back().push_back(dynamic_cast<Chick*>(c));
        }
        for (OqaBase* c : WaveTree::members(b.chickenQueues[k], b.chickenQueues[k]->pReserve.get()))
            b.chickens.back().push_back(dynamic_cast<Razizor*>(c));
    }
    return b;
}

// The petal loop's knots at zoom 1.0: tips 100 out, notches 50, every 30 degrees.
const float kPetalKnots[12][2] = {{100, 0},       {43.30127f, 25}, {50, 86.60254f},  {0, 50},
                                  {-50, 86.60254f}, {-43.30127f, 25}, {-100, 0},       {-43.30127f, -25},
                                  {-50, -86.60254f}, {0, -50},       {50, -86.60254f}, {43.30127f, -25}};

// Flower k's anchor box in halves of the play field: x from, x to.
const float kBoxX[3][2] = {{-0.75f, -0.25f}, {-0.25f, 0.25f}, {0.25f, 0.75f}};
// The anchors start in the middle of their boxes. The field reaches 400 units either side of its
// centre, so flower 0's box from -0.75 to -0.25 runs from -300 to -100, with -200 halfway.
const float kAnchorX[3] = {-200, 0, 200};
const float kSpawnX[3] = {-400, 0, 400};

// A member counts as released once the squad itself is its parent, which it is not while the
// member waits in the reserve. A null member counts as not released.
bool releasedFrom(const OqaBase* member, const GroupDelay* squad) {
    return member && member->getParentObject() == squad;
}

}  // namespace

TEST(WaveFlowers, BuildsAPetalLoopThreeAnchorsWithFramesAndFourSquadsAndChickensPerFlower) {
    WaveHarness wave(86);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0xd24d0855u);
    EXPECT_EQ(w->zoom, 1.0f);
    EXPECT_FALSE(w->bCleanSweep);
    const FlowersBuilt b = findFlowers(wave.serverController());
    ASSERT_NE(b.petals, nullptr);
    EXPECT_EQ(b.petals->style, 0);
    EXPECT_EQ(b.petals->phaseRate, 0.0625f);
    EXPECT_FLOAT_EQ(b.petals->headingOffset, -1.5707964f);
    EXPECT_TRUE(b.petals->bLooping);
    ASSERT_EQ(b.petals->path.getSegmentCount(), 12);
    for (int i = 0; i < 12; ++i) {
        Vector at, control;
        b.petals->path.getKnot(i, &at, &control);
        EXPECT_NEAR(at.x, kPetalKnots[i][0], 1e-4f) << "knot " << i;
        EXPECT_NEAR(at.y, kPetalKnots[i][1], 1e-4f) << "knot " << i;
        // 20 along the counter-clockwise tangent.
        const float a = static_cast<float>(i) * 3.14159265f / 6.0f;
        // The control is an offset from its knot, not a point on the field. Knot 3 lies at 90
        // degrees, at (0, 50), and its control is (-20, 0), leading on towards knot 4 at (-50,
        // 86.6).
        EXPECT_NEAR(control.x, -20.0f * std::sin(a), 1e-4f) << "knot " << i;
        EXPECT_NEAR(control.y, 20.0f * std::cos(a), 1e-4f) << "knot " << i;
    }
    int chicks = 0, chickens = 0;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(testing::Message() << "flower " << k);
        ASSERT_NE(b.anchors[k], nullptr);
        ASSERT_NE(b.frames[k], nullptr);
        const Navigator* drift = b.anchors[k]->navigator.get();
        EXPECT_EQ(drift->loopMode, 2);
        const auto* jump = dynamic_cast<const NavStatic*>(drift->previousCommand.get());
        ASSERT_NE(jump, nullptr);
        EXPECT_EQ(jump->targetPosition.x, kAnchorX[k]);
        EXPECT_EQ(jump->targetPosition.y, 0.0f);
        const NavGotoBezierCustom* leg = WaveTree::command<NavGotoBezierCustom>(drift);
        ASSERT_NE(leg, nullptr);
        EXPECT_FALSE(leg->bTimeBased);
        EXPECT_EQ(leg->speed, 25.0f);
        EXPECT_FALSE(leg->bAbsolute);
        // The two boxes' values are opposite corners, in fractions of half the field. With 240
        // units from the centre to the top, 0.8 comes to 192, the upper limit that the drift test
        // checks in world units.
        EXPECT_EQ(leg->targetBoxA[0], kBoxX[k][0]);
        EXPECT_EQ(leg->targetBoxA[1], 0.8f);
        EXPECT_EQ(leg->targetBoxB[0], kBoxX[k][1]);
        EXPECT_EQ(leg->targetBoxB[1], 0.0f);
        EXPECT_EQ(leg->tangentLength, 200.0f);
        const Navigator* still = b.frames[k]->navigator.get();
        EXPECT_EQ(still->orientation, 0);
        const auto* ride = dynamic_cast<const NavStatic*>(still->previousCommand.get());
        ASSERT_NE(ride, nullptr);
        // The attachments form a chain: the frame rides the anchor at zero offset and the chicks'
        // places on the loop are attached to the frame, so the whole ring moves as the anchor
        // drifts. The chickens skip the frame and attach to the anchor directly.
        EXPECT_EQ(ride->pAttachedFormation.get(), b.anchors[k]);
        EXPECT_EQ(ride->targetPosition.x, 0.0f);
        EXPECT_EQ(ride->targetPosition.y, 0.0f);

        ASSERT_NE(b.squadQueues[k], nullptr);
        EXPECT_EQ(b.squadQueues[k]->numberN, 1);
        ASSERT_EQ(b.squads[static_cast<size_t>(k)].size(), 4u);
        for (size_t j = 0; j < 4; ++j) {
            const GroupDelay* squad = b.squads[static_cast<size_t>(k)][j];
            EXPECT_EQ(squad->batchCount, 1);
            EXPECT_FALSE(squad->bForceSpawnIfEmpty);
            EXPECT_EQ(squad->separationDelayMin, 0.25);
            EXPECT_EQ(squad->separationDelayMax, 0.25);
            const std::vector<Chick*>& row = b.chicks[static_cast<size_t>(k)][j];
            ASSERT_EQ(row.size(), 16u);
            for (size_t m = 0; m < 16; ++m) {
                ASSERT_NE(row[m], nullptr);
                const Navigator* nav = row[m]->navigator.get();
                const auto* in = dynamic_cast<const NavStatic*>(nav->previousCommand.get());
                ASSERT_NE(in, nullptr);
                EXPECT_EQ(in->targetPosition.x, kSpawnX[k]);
                EXPECT_EQ(in->targetPosition.y, 276.0f);
                const NavPathPosition* place = WaveTree::command<NavPathPosition>(nav);
                ASSERT_NE(place, nullptr);
                EXPECT_EQ(place->pPath.get(), b.petals);
                // The chicks are spread a sixteenth of the loop apart: chick 4 has -0.25 and chick
                // 15 has -0.9375. Sixteenths are exact in a float, so plain equality works, and
                // chick 0's negative zero compares equal to zero.
                EXPECT_EQ(place->fraction, -static_cast<float>(m) / 16.0f) << m;
                EXPECT_EQ(place->pAttachedFormation.get(), b.frames[k]);
                EXPECT_EQ(place->influenceInterpolation, 1);
                EXPECT_EQ(place->influenceRate, 0.5f);
                EXPECT_EQ(place->duration, 6.0);
                ++chicks;
            }
        }
        ASSERT_NE(b.chickenQueues[k], nullptr);
        EXPECT_EQ(b.chickenQueues[k]->numberN, 1);
        const std::vector<Razizor*>& four = b.chickens[static_cast<size_t>(k)];
        ASSERT_EQ(four.size(), 4u);
        for (int j = 0; j < 4; ++j) {
            const Razizor* r = four[static_cast<size_t>(j)];
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->getRuntimeClass()->classID, 0x1fba92f5u);
            EXPECT_EQ(r->bodyStyle, 0);
            // The frames run 12, 16, 20, 24, which also pins the order of the chickens in their
            // queue.
            EXPECT_EQ(r->bodyFrame, 12 + 4 * j);
            EXPECT_EQ(r->lookMode, 2);
            EXPECT_EQ(r->navigator->orientation, 1);
            // The jump is the previous command; the hold is the queued one.
            const std::vector<NavStatic*> queuedHold = WaveTree::childrenOf<NavStatic>(r->navigator.get());
            ASSERT_EQ(queuedHold.size(), 1u);
            const NavStatic* centre = queuedHold[0];
            EXPECT_EQ(centre->pAttachedFormation.get(), b.anchors[k]);
            EXPECT_EQ(centre->targetPosition.x, 0.0f);
            EXPECT_EQ(centre->targetPosition.y, 0.0f);
            EXPECT_FLOAT_EQ(centre->targetAngle, 1.5707964f);
            EXPECT_EQ(centre->influenceInterpolation, 6);
            EXPECT_EQ(centre->influenceRate, 0.5f);
            const auto* in = dynamic_cast<const NavStatic*>(r->navigator->previousCommand.get());
            ASSERT_NE(in, nullptr);
            EXPECT_EQ(in->targetPosition.x, kSpawnX[k]);
            EXPECT_EQ(in->targetPosition.y, 276.0f);
            EXPECT_FLOAT_EQ(in->targetAngle, 1.5707964f);
            ++chickens;
        }
    }
    EXPECT_EQ(chicks, 192);
    EXPECT_EQ(chickens, 12);
    EXPECT_EQ(WaveHarness::countLayers(*wave.server).at("_051088cc"), 6);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveFlowers, ChicksComeOneSecondAfterTheStartThenEveryQuarterAndAnchorsDriftInTheirBoxes) {
    WaveHarness wave(86);
    ASSERT_TRUE(wave.build());
    const FlowersBuilt b = findFlowers(wave.serverController());
    ASSERT_EQ(b.chicks.size(), 3u);
    ASSERT_EQ(b.chicks[0].size(), 4u);
    GameController* gc = wave.serverController();
    // Release frames of flower 0's first squad, counted from the build (the
    // squad starts there, 0.1 s before play).
    std::vector<int> released(16, -1);
    const GroupDelay* squad = b.squads[0][0];
    // Distinct leg end points per anchor. The same leg is met in frame after frame, but the set
    // keeps its end point once, so the size shows how many different targets were chosen.
    std::vector<std::set<std::pair<float, float>>> targets(3);
    for (int frame = 0; frame < 1500; ++frame) {
        WaveHarness::shelterShips(gc);
        wave.step();
        // The test against -1 comes first, so a chick's pointer is no longer read once its release
        // has been noted, and the first frame it was seen out is the one that stays.
        for (size_t m = 0; m < 16; ++m)
            if (released[m] < 0 && releasedFrom(b.chicks[0][0][m], squad)) released[m] = frame;
        // Every leg's end point, in world units.
        for (int k = 0; k < 3; ++k) {
            // The current command may be empty or of another class, and a leg without a segment
            // has no end point to read. Knot 0 is where a leg begins, so knot 1 is its end.
            const auto* leg = dynamic_cast<const NavGotoBezierCustom*>(b.anchors[k]->navigator->currentCommand.get());
            if (!leg || leg->path.getSegmentCount() < 1) continue;
            Vector at, control;
            leg->path.getKnot(1, &at, &control);
            targets[static_cast<size_t>(k)].insert({at.x, at.y});
        }
    }
    ASSERT_GE(released[0], 0);
    // The frame index starts at 0 and is noted after the step, so index 49 stands for 50 steps, or
    // 1.0 s. The tolerance is one frame plus a little for rounding.
    EXPECT_NEAR((released[0] + 1) * GameRig::FRAME, 1.0, 0.021);
    // A quarter of a second apart, rounded up to whole 20 ms frames.
    for (size_t m = 1; m < 16; ++m) {
        SCOPED_TRACE(m);
        ASSERT_GE(released[m], 0);
        // A quarter of a second is 12.5 frames. Twelve frames (0.24 s) fall below the lower bound
        // and fourteen (0.28 s) exceed the upper one, so each gap has to be exactly 13 frames.
        const double gap = (released[m] - released[m - 1]) * GameRig::FRAME;
        EXPECT_GE(gap, 0.25 - 1e-9);
        EXPECT_LE(gap, 0.26 + 1e-9);
    }
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // 30 s of short legs.
        EXPECT_GE(targets[static_cast<size_t>(k)].size(), 3u);
        for (const auto& [x, y] : targets[static_cast<size_t>(k)]) {
            // The lower edge belongs to the box and the upper one does not. Flower 0 gets -300 up
            // to -100 and flower 1 gets -100 up to 100, so no end point fits two flowers.
            EXPECT_GE(x, kAnchorX[k] - 100.0f);
            EXPECT_LT(x, kAnchorX[k] + 100.0f);
            EXPECT_GE(y, 0.0f);
            EXPECT_LT(y, 192.0f);
        }
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveFlowers, FlowersAreIndependentAndEndWhenEveryBirdIsShot) {
    WaveHarness wave(86);
    ASSERT_TRUE(wave.build());
    const FlowersBuilt b = findFlowers(wave.serverController());
    ASSERT_EQ(b.squads.size(), 3u);
    // Flower 0's first squad all out, then shot.
    for (int i = 0; i < 5 + 50 + 16 * 13; ++i) {
        // The 263 frames are 5 for the 0.1 s before play, 50 for the first second and 13 for each
        // of the 16 chicks. The last chick is due at about frame 49 + 15 * 13 = 244, which leaves
        // some to spare.
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
    std::vector<int32_t> first;
    for (Chick* c : b.chicks[0][0]) {
        ASSERT_TRUE(releasedFrom(c, b.squads[0][0]));
        first.push_back(c->objectUID);
    }
    wave.onServer([&] {
        for (int32_t uid : first)
            GameRig::twin<Enemy>(wave.server, uid)->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    wave.step(5);
    // Flower 0's second squad is out; flowers 1 and 2 keep theirs waiting.
    auto out = [&](const GroupDelay* s, const GroupFirstN* q) { return s->getParentObject() == q; };
    // With numberN at 1 a queue lets its next squad out when the current one is gone. Only flower
    // 0 lost a squad, so if the flowers shared a queue or a count, the checks on flowers 1 and 2
    // would show it.
    EXPECT_TRUE(out(b.squads[0][1], b.squadQueues[0]));
    for (int k = 1; k < 3; ++k) {
        EXPECT_TRUE(out(b.squads[static_cast<size_t>(k)][0], b.squadQueues[k])) << k;
        EXPECT_FALSE(out(b.squads[static_cast<size_t>(k)][1], b.squadQueues[k])) << k;
    }
    ASSERT_TRUE(wave.killUntilEnd(6000));
    // The 16 chicks shot directly above are not in wave.kills, so it has to reach 188 to make up
    // the 204 birds.
    EXPECT_EQ(wave.kills + 16, 192 + 12);
    // Every bird was shot and still nothing is paid, because this wave is built with bCleanSweep
    // false.
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    // The anchors and frames are not among the kills, yet they too must be gone when the wave
    // ends.
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
}
