// The egg-billiards wave at its campaign index, played in the wave harness:
// four corner turrets and twenty cushion segments flying to their places,
// the safe ring of the intro, and the scroll swinging from corner to corner
// every 3 s of play, stepped by the server alone; a client joining after the
// first step sees the same direction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "fx/RingQuad.h"
#include "game/controller/GameController.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/enemies/BarrierBase.h"
#include "game/enemies/Chaingun.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "game/wavescripts/Wave4Chainguns.h"
#include "support/RolePair.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// One peer's enemies by kind, each list in the order of the enemies layer. The pointers are
// borrowed from the tree and hold only while its objects live.
struct BilliardsBuilt {
    std::vector<Chaingun*> turrets;
    std::vector<BarrierBase*> segments;
};

// Takes either peer's controller. The tests pair entry i with row i of kTurrets and kSegments, so
// a change in the order of creation fails them even when the same objects exist.
BilliardsBuilt findBilliards(GameController* gc) {
    BilliardsBuilt b;
    b.turrets = WaveTree::childrenOf<Chaingun>(gc->getLayer(LAYER_ENEMIES));
    b.segments = WaveTree::childrenOf<BarrierBase>(gc->getLayer(LAYER_ENEMIES));
    return b;
}

void billiardsStep(WaveHarness& wave, int n) {
    for (int i = 0; i < n; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

// Turrets at the logical 800 x 480: start, station, first aim, heading.
struct TurretRow {
    float startX, startY, x, y;
    // Seconds from the end of the build to the first STATE_ACQUIRE. Diagonal opposites share a
    // value: 4 s for the first and last turret, 6 s for the other two.
    double firstAim;
    float heading;
};
const TurretRow kTurrets[4] = {
    {-450, -270, -300, -180, 4.0, -1.5707964f},
    {450, -270, 300, -180, 6.0, -1.5707964f},
    {-450, 270, -300, 180, 6.0, 1.5707964f},
    {450, 270, 300, 180, 4.0, 1.5707964f},
};

// Segments in creation order: class, bend, entry knot and arm, place and arm.
struct SegmentRow {
    const char* kind;
    float bend;
    // from and pull are knot 0 of the entry curve, at and arm are knot 1. The curves start outside
    // the field: 312 is past the half height of 240, and 480 past the half width of 400.
    float from[2], pull[2], at[2], arm[2];
};
constexpr float kEighth = 0.39269909f;
constexpr float kQuarter = 0.78539819f;
// Six segments on the edge y = -216, six on y = 216, four on x = -360 and four on x = 360.
// Neighbours stand 88 apart, and the bend grows towards the middle of each edge. The rows must
// stay in creation order.
const SegmentRow kSegments[20] = {
    {"_a6f0d82e", 0, {0, -312}, {0, 200}, {-220, -216}, {0, 1}},
    {"_a6f0d82f", kEighth, {0, -312}, {0, 200}, {-132, -216}, {0, 1}},
    {"_a6f0d830", kQuarter, {0, -312}, {0, 200}, {-44, -216}, {0, 1}},
    {"_a6f0d830", kQuarter, {0, -312}, {0, 200}, {44, -216}, {0, 1}},
    {"_a6f0d82f", kEighth, {0, -312}, {0, 200}, {132, -216}, {0, 1}},
    {"_a6f0d82e", 0, {0, -312}, {0, 200}, {220, -216}, {0, 1}},
    {"_a6f0d82e", 0, {0, 312}, {0, -200}, {-220, 216}, {0, -1}},
    {"_a6f0d82f", kEighth, {0, 312}, {0, -200}, {-132, 216}, {0, -1}},
    {"_a6f0d830", kQuarter, {0, 312}, {0, -200}, {-44, 216}, {0, -1}},
    {"_a6f0d830", kQuarter, {0, 312}, {0, -200}, {44, 216}, {0, -1}},
    {"_a6f0d82f", kEighth, {0, 312}, {0, -200}, {132, 216}, {0, -1}},
    {"_a6f0d82e", 0, {0, 312}, {0, -200}, {220, 216}, {0, -1}},
    {"_a6f0d82f", kEighth, {-480, 0}, {200, 0}, {-360, -132}, {1, 0}},
    {"_a6f0d830", kQuarter, {-480, 0}, {200, 0}, {-360, -44}, {1, 0}},
    {"_a6f0d830", kQuarter, {-480, 0}, {200, 0}, {-360, 44}, {1, 0}},
    {"_a6f0d82f", kEighth, {-480, 0}, {200, 0}, {-360, 132}, {1, 0}},
    {"_a6f0d82f", kEighth, {480, 0}, {-200, 0}, {360, -132}, {-1, 0}},
    {"_a6f0d830", kQuarter, {480, 0}, {-200, 0}, {360, -44}, {-1, 0}},
    {"_a6f0d830", kQuarter, {480, 0}, {-200, 0}, {360, 44}, {-1, 0}},
    {"_a6f0d82f", kEighth, {480, 0}, {-200, 0}, {360, 132}, {-1, 0}},
};

// The corners in the order the scroll visits them on an 800 x 480 field:
// top right, top left, bottom left, bottom right.
const float kCorners[4] = {0.5404195f, 2.6011732f, -2.6011732f, -0.5404195f};

// Zero-padded to eight digits to match the tables: 0xa6f0d82e becomes "_a6f0d82e", nine characters
// and the terminator, which fit the buffer of 16.
std::string className(const OqaBase* object) {
    char name[16];
    std::snprintf(name, sizeof name, "_%08x", object->getRuntimeClass()->classID);
    return name;
}

// remainder brings the difference into -pi to pi, so angles on either side of the wrap count as
// close: 3.1 and -3.1 differ by 6.2, which becomes -0.083 and then 0.083.
float angleGap(float a, float b) { return std::fabs(std::remainder(a - b, 6.2831853f)); }

}  // namespace

TEST(Wave4Chainguns, BuildsFourCornerTurretsAndTwentyCushionSegmentsAlikeOnEveryPeer) {
    WaveHarness wave(117);
    ASSERT_TRUE(wave.build());
    // The tables are checked on the server and again on the client, so two trees that agree with
    // each other but not with the tables still fail.
    for (GameController* gc : {wave.serverController(), wave.clientController()}) {
        const Wave* w = gc->getCurrentWave();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0xd4cbf847u);
        EXPECT_EQ(w->introLine2, 1450);
        EXPECT_FALSE(w->bCleanSweep);
        const BilliardsBuilt b = findBilliards(gc);
        ASSERT_EQ(b.turrets.size(), 4u);
        for (size_t j = 0; j < 4; ++j) {
            SCOPED_TRACE(testing::Message() << "turret " << j);
            const TurretRow& r = kTurrets[j];
            const Chaingun* t = b.turrets[j];
            EXPECT_EQ(t->maxHitPoints, 21000);
            EXPECT_EQ(t->shotsPerBurst, 3);
            EXPECT_EQ(t->acquireTargetDelay, 4.0);
            EXPECT_EQ(t->interBurstDelay, 0.25);
            EXPECT_LT(angleGap(t->turretAngle.value, r.heading), 1e-3f);
            // The jump to the start has already run by the end of the build, so it is found as the
            // previous command and the approach through the lookup below.
            const auto* jump = dynamic_cast<const NavStatic*>(t->navigator->previousCommand.get());
            ASSERT_NE(jump, nullptr);
            EXPECT_FLOAT_EQ(jump->targetPosition.x, r.startX);
            EXPECT_FLOAT_EQ(jump->targetPosition.y, r.startY);
            EXPECT_EQ(jump->targetAngle, 0.0f);
            const NavGotoPoint* approach = WaveTree::command<NavGotoPoint>(t->navigator.get());
            ASSERT_NE(approach, nullptr);
            EXPECT_TRUE(approach->bTimeBased);
            // Time-based, so the speed is a share of the way per second: 0.25 means 4 s of flight,
            // which the arrival test relies on at frames 190 and 205.
            EXPECT_EQ(approach->speed, 0.25f);
            EXPECT_EQ(approach->curveEasing, 3);
            EXPECT_FLOAT_EQ(approach->targetPoint.x, r.x);
            EXPECT_FLOAT_EQ(approach->targetPoint.y, r.y);
        }
        ASSERT_EQ(b.segments.size(), 20u);
        for (size_t i = 0; i < 20; ++i) {
            SCOPED_TRACE(testing::Message() << "segment " << i);
            const SegmentRow& r = kSegments[i];
            const BarrierBase* s = b.segments[i];
            EXPECT_EQ(className(s), r.kind);
            EXPECT_FLOAT_EQ(s->bendAngle, r.bend);
            EXPECT_TRUE(s->bLeavesAtWaveEnd);
            const NavGotoBezier* entry = WaveTree::command<NavGotoBezier>(s->navigator.get());
            ASSERT_NE(entry, nullptr);
            EXPECT_TRUE(entry->bTimeBased);
            // An eighth of the curve per second, so 8 s of flight; the arrival test looks at frame
            // 405, 8.1 s on.
            EXPECT_EQ(entry->speed, 0.125f);
            ASSERT_EQ(entry->path.getSegmentCount(), 1);
            Vector at, arm;
            entry->path.getKnot(0, &at, &arm);
            EXPECT_FLOAT_EQ(at.x, r.from[0]);
            EXPECT_FLOAT_EQ(at.y, r.from[1]);
            EXPECT_EQ(arm.x, r.pull[0]);
            EXPECT_EQ(arm.y, r.pull[1]);
            entry->path.getKnot(1, &at, &arm);
            EXPECT_NEAR(at.x, r.at[0], 1e-4f);
            EXPECT_NEAR(at.y, r.at[1], 1e-4f);
            EXPECT_EQ(arm.x, r.arm[0]);
            EXPECT_EQ(arm.y, r.arm[1]);
        }
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave4Chainguns, TheIntroRingsTheMiddleAsASafeZoneOnTheClientOnly) {
    WaveHarness wave(117);
    GameController* gs = wave.serverController();
    wave.onServer([&] {
        gs->setWave(117);
        gs->gotoState(GC_WAVESETUP, 0);
    });
    // Only the server was told of the wave, so the client's controller is fetched and checked for
    // null after these steps.
    wave.step(3);
    ASSERT_NE(wave.clientController(), nullptr);
    EXPECT_EQ(gs->getLayer(LAYER_EFFECTS_BACK)->firstChild, nullptr);
    std::vector<const SafeZoneStrip*> rings;
    for (BasicLink* link = wave.clientController()->getLayer(LAYER_EFFECTS_BACK)->firstChild; link; link = link->next)
        if (const auto* ring = dynamic_cast<const SafeZoneStrip*>(static_cast<const Renderable*>(link)))
            rings.push_back(ring);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->position.x, 0.0f);
    EXPECT_EQ(rings[0]->position.y, 0.0f);
    const Vertex* v = rings[0]->ring()->vertexBuffer.data;
    // The mean of the first two vertices gives the middle of the band, whatever its width: edges
    // at 160 and 176 would give 168 as well.
    EXPECT_FLOAT_EQ((v[0].x + v[1].x) * 0.5f, 168.0f);
}

TEST(Wave4Chainguns, TurretsAndCushionsArriveOnTimeAndTheServerSwingsTheScrollEveryThreeSeconds) {
    WaveHarness wave(117);
    ASSERT_TRUE(wave.build());
    GameController* gs = wave.serverController();
    GameController* gc = wave.clientController();
    const BilliardsBuilt b = findBilliards(gs);
    ASSERT_EQ(b.turrets.size(), 4u);
    ASSERT_EQ(b.segments.size(), 20u);
    auto* w = dynamic_cast<Wave4Chainguns*>(wave.serverWave());
    auto* copy = dynamic_cast<Wave4Chainguns*>(wave.clientWave());
    ASSERT_NE(w, nullptr);
    ASSERT_NE(copy, nullptr);
    // The build returns in the build state; play begins a few frames on.
    int playStart = -1;
    // -1 stands for not yet seen. Only the first frame in the state is recorded; later returns to
    // it are ignored.
    int aim[4] = {-1, -1, -1, -1};
    std::vector<int> steps;
    int32_t lastIndex = w->directionIndex;
    // 660 frames of 0.02 s are 13.2 s: enough for the step at 12 s of play and too short for one
    // at 15 s.
    for (int frame = 1; frame <= 660; ++frame) {
        billiardsStep(wave, 1);
        if (playStart < 0 && gs->state == GC_PLAY) playStart = frame;
        for (int j = 0; j < 4; ++j)
            if (aim[j] < 0 && b.turrets[j]->state == Chaingun::STATE_ACQUIRE) aim[j] = frame;
        if (w->directionIndex != lastIndex) {
            lastIndex = w->directionIndex;
            steps.push_back(frame);
            SCOPED_TRACE(testing::Message() << "step " << steps.size());
            // steps already holds the new frame, so the first step reads entry 0. That angle is
            // atan(480 / 800) = 0.5404, and the second is pi less that, 2.6012.
            const float corner = kCorners[(steps.size() - 1) % 4];
            // The target is on the corner in the very frame of the step, on both peers; the scroll
            // itself eases there and is checked 26 frames later.
            for (GameController* g : {gs, gc}) EXPECT_LT(angleGap(g->getScrollTargetAngle(), corner), 1e-5f);
        }
        if (frame == 190) {
            // Still on the way at 3.8 s.
            for (int j = 0; j < 4; ++j) EXPECT_GT(std::fabs(b.turrets[j]->position.x), 300.001f) << j;
        }
        if (frame == 205)
            for (int j = 0; j < 4; ++j) {
                EXPECT_NEAR(b.turrets[j]->position.x, kTurrets[j].x, 0.01f) << j;
                EXPECT_NEAR(b.turrets[j]->position.y, kTurrets[j].y, 0.01f) << j;
            }
        if (frame == 405)
            for (size_t i = 0; i < 20; ++i) {
                EXPECT_NEAR(b.segments[i]->position.x, kSegments[i].at[0], 0.01f) << i;
                EXPECT_NEAR(b.segments[i]->position.y, kSegments[i].at[1], 0.01f) << i;
            }
        // Half a second after a step the scroll has eased onto its corner.
        if (!steps.empty() && frame == steps.back() + 26) {
            for (GameController* g : {gs, gc})
                EXPECT_LT(angleGap(g->getScrollAngle(), kCorners[(steps.size() - 1) % 4]), 1e-3f) << frame;
        }
    }
    // Frames become seconds, with two frames of slack. A turret that never acquired keeps -1,
    // which gives -0.02 s and fails.
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(aim[j] * GameRig::FRAME, kTurrets[j].firstAim, 0.041) << j;
    // Steps at 3, 6, 9 and 12 s of play. 150 frames of 0.02 s sum to a hair
    // under 3 s, and the timer restarts from 0, so each wait may take one
    // frame more; the first may also start a frame late.
    ASSERT_GT(playStart, 0);
    ASSERT_EQ(steps.size(), 4u);
    // The + 1 counts the first frame of play as a full one: with play from frame 4, a step at
    // frame 153 is (153 - 4 + 1) * 0.02 = 3.0 s. The slack grows by a frame per step, from 0.041
    // to 0.101 s, because late frames add up.
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR((steps[k] - playStart + 1) * GameRig::FRAME, 3.0 * static_cast<double>(k + 1),
                    0.041 + GameRig::FRAME * static_cast<double>(k))
            << k;
    // The client keeps its own fields untouched: it never steps.
    EXPECT_EQ(copy->directionIndex, -1);
    EXPECT_EQ(copy->stepTimer, 0.0);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave4Chainguns, ALongFrameGivesOneStepAndTheTimerStartsAgainFromNothing) {
    struct Case {
        double delta;
        int32_t index;
        double timer;
    };
    // Ticks in turn on the server's wave, from its build.
    const Case cases[] = {
        {7.5, 0, 0.0}, {2.9, 0, 2.9}, {0.1, 1, 0.0}, {3.0, 2, 0.0}, {3.0, 3, 0.0}, {3.0, 0, 0.0},
    };
    WaveHarness wave(117);
    ASSERT_TRUE(wave.build());
    auto* w = dynamic_cast<Wave4Chainguns*>(wave.serverWave());
    ASSERT_NE(w, nullptr);
    // Undo what the build's frames added.
    w->stepTimer = 0.0;
    w->directionIndex = -1;
    // The cases build on one another, so their order matters. 7.5 s gives a single step and drops
    // the other 4.5 s; 2.9 s only waits; 0.1 s more reaches 3.0 and steps. Three ticks of exactly
    // 3 s then lead to 2, 3 and back to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        // Ticked directly instead of through wave.step, so no frame of the harness adds its own
        // time between the cases.
        wave.onServer([&] { w->tick(0.0, c.delta); });
        EXPECT_EQ(w->directionIndex, c.index);
        EXPECT_NEAR(w->stepTimer, c.timer, 1e-9);
        EXPECT_LT(angleGap(wave.serverController()->getScrollTargetAngle(), kCorners[c.index]), 1e-5f);
    }
}

TEST(Wave4Chainguns, AClientJoiningAfterTheFirstStepSeesTheSameTreeAndScrollToTheEnd) {
    WaveHarness wave(117);
    ASSERT_TRUE(wave.build());
    // 3.5 s of frames: past the first step, even with play beginning a few frames late, and well
    // short of the second.
    billiardsStep(wave, 175);
    ASSERT_EQ(wave.serverWave()->getRuntimeClass()->classID, 0xd4cbf847u);
    ASSERT_EQ(dynamic_cast<Wave4Chainguns*>(wave.serverWave())->directionIndex, 0);
    GameClient* late = wave.joinMidWave(false);
    ASSERT_NE(late, nullptr);
    GameController* lc = GameRig::controllerOf(late);
    // The controller's copy carries the scroll in half floats.
    EXPECT_LT(angleGap(lc->getScrollTargetAngle(), kCorners[0]), 1e-3f);
    EXPECT_LT(angleGap(lc->getScrollAngle(), wave.serverController()->getScrollAngle()), 1e-3f);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    // The next step reaches the joiner too.
    billiardsStep(wave, 150);
    // Tighter than the check after joining, 1e-5 against 1e-3: this target came with the step and
    // not through the half floats of the copy.
    EXPECT_LT(angleGap(lc->getScrollTargetAngle(), kCorners[1]), 1e-5f);
    ASSERT_TRUE(wave.killUntilEnd());
    // Only the turrets have to be shot; the twenty segments are marked to leave at the end of the
    // wave.
    EXPECT_EQ(wave.kills, 4);
    EXPECT_EQ(late->exitReason, NetRole::EXIT_NONE);
    EXPECT_TRUE(WaveHarness::countLayers(*late).empty());
    EXPECT_TRUE(RolePair::sameObjectMaps(*wave.server, *late));
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
