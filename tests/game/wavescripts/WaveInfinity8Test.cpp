// The figure-of-eight wave at index 25: two snakes of birds on 12 x 4
// lattices lap a sideways eight one after the other; the second carries
// barriers on its outer rows that vanish with its birds. A danger ring
// marks the lower right in the intro.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/effects/DangerZoneStrip.h"
#include "fx/RingQuad.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/BarrierBase.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierOffset.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"
#include "fx/TextLabel.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// One stage as it stands in the live tree. The pointers are borrowed and go stale once their
// objects die, so a test that runs past a stage's end keeps objectUIDs or searches again.
struct InfinityStage {
    EnemyGroup* stage = nullptr;
    EnemyGroup* birds = nullptr;
    HelperGrid* snake = nullptr;
    std::vector<BarrierBase*> barriers;
    std::vector<Enemy*> birdList;
};

// Expects exactly one object on the enemies layer, the queue. With none, several, or another type
// there, *queue is set to null and the list comes back empty, so callers assert on the queue or
// the size before indexing.
std::vector<InfinityStage> findInfinityStages(GameController* gc, GroupFirstN** queue) {
    std::vector<InfinityStage> out;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    *queue = top.size() == 1 ? dynamic_cast<GroupFirstN*>(top[0]) : nullptr;
    if (!*queue) return out;
    // The reserve is searched along with the queue's own children: the queue lets out one stage at
    // a time, and the waiting one must be found too.
    for (OqaBase* o : WaveTree::members(*queue, (*queue)->pReserve.get())) {
        InfinityStage s;
        s.stage = dynamic_cast<EnemyGroup*>(o);
        for (OqaBase* part : WaveTree::children(o)) {
            if (auto* g = dynamic_cast<EnemyGroup*>(part)) s.birds = g;
            if (auto* grid = dynamic_cast<HelperGrid*>(part)) s.snake = grid;
            if (auto* b = dynamic_cast<BarrierBase*>(part)) s.barriers.push_back(b);
        }
        // Birds sit one level deeper than the snake and the barriers, in their own group inside
        // the stage, so they need a second walk. The guard keeps a stage without that group from
        // being dereferenced.
        if (s.birds)
            for (OqaBase* bird : WaveTree::children(s.birds)) s.birdList.push_back(static_cast<Enemy*>(bird));
        out.push_back(s);
    }
    return out;
}

// A snake's knots as rows of letters: c a chick, C a chicken, u a barrier
// turned +pi/2, d one turned -pi/2, - nothing.
std::vector<std::string> infinityKnots(const InfinityStage& s) {
    // Four rows of twelve columns, all empty at first, so a knot nobody holds stays '-' and fails
    // the comparison. Barriers are written before birds; were two to share a knot, the later
    // letter would win.
    std::vector<std::string> map(4, std::string(12, '-'));
    auto put = [&](Enemy* e, char letter) {
        // An enemy with no glue command, on another snake's grid or on a knot out of range is left
        // off the map. It then shows up as a gap rather than writing outside the strings.
        const auto* hold = WaveTree::command<NavGlueToGrid>(e->navigator.get());
        if (!hold || hold->pGrid.get() != s.snake || hold->knotY < 0 || hold->knotY >= 4 || hold->knotX < 0 ||
            hold->knotX >= 12)
            return;
        map[hold->knotY][hold->knotX] = letter;
    };
    // The angle is compared exactly, so a barrier turned by anything but a quarter turn either way
    // becomes '?' and matches no expected row.
    for (BarrierBase* b : s.barriers)
        put(b, b->angleOffset == HALF_PI ? 'u' : b->angleOffset == -HALF_PI ? 'd' : '?');
    for (Enemy* e : s.birdList) put(e, dynamic_cast<Razizor*>(e) ? 'C' : dynamic_cast<Chick*>(e) ? 'c' : '?');
    return map;
}

// The ships are sheltered again before each frame, not once for the whole run. Loops that step the
// harness themselves repeat the same pair of calls.
void infinityStep(WaveHarness& wave, int frames) {
    for (int i = 0; i < frames; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

// Strikes on the server only, with damage far above what a bird can hold; callers step afterwards
// so that the tree and the client catch up. The pointers must still be alive when this is called.
void infinityKill(WaveHarness& wave, const std::vector<Enemy*>& enemies) {
    wave.onServer([&] {
        for (Enemy* e : enemies) e->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
}

// The sideways eight, sampled on its own cubic segments: points and their
// distance along the loop, which runs evenly in each segment's parameter
// over that segment's length as its seven equal chords measure it.
struct EightSamples {
    // The two lists run in parallel: along[i] is the distance at points[i]. The last entry repeats
    // the first point but carries the full lap length.
    std::vector<Vector> points;
    std::vector<double> along;
};

// Each row of k is a knot x, y followed by its control offset. A segment runs from knot a to knot
// b with Bezier points a, a + offset, b - offset, b. The first is (200, 200), (400, 200), (400,
// -200), (200, -200), the right lobe; the second crosses the centre to (-200, 200).
EightSamples sampleEight() {
    const float k[4][4] = {{200, 200, 200, 0}, {200, -200, -200, 0}, {-200, 200, -200, 0}, {-200, -200, 200, 0}};
    // Divisible by 7, so that the chord ends below fall exactly on samples, 300 apart.
    constexpr int kSteps = 2100;
    EightSamples e;
    double start = 0.0;
    for (int s = 0; s < 4; ++s) {
        // The index wraps, so the fourth segment leads back to the first knot and closes the loop.
        const float* a = k[s];
        const float* b = k[(s + 1) % 4];
        const double p[4][2] = {
            {a[0], a[1]}, {a[0] + a[2], a[1] + a[3]}, {b[0] - b[2], b[1] - b[3]}, {b[0], b[1]}};
        std::vector<Vector> q;
        double length = 0.0;
        // Both ends are included, 2101 points in all, because the seventh chord ends on q[2100].
        for (int i = 0; i <= kSteps; ++i) {
            const double t = static_cast<double>(i) / kSteps, u = 1.0 - t;
            const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
            q.emplace_back(static_cast<float>(w[0] * p[0][0] + w[1] * p[1][0] + w[2] * p[2][0] + w[3] * p[3][0]),
                           static_cast<float>(w[0] * p[0][1] + w[1] * p[1][1] + w[2] * p[2][1] + w[3] * p[3][1]),
                           0.0f);
        }
        // A segment's length is that of its seven equal chords in the parameter.
        for (int i = 1; i <= 7; ++i) {
            const Vector& u = q[(i - 1) * kSteps / 7];
            const Vector& v = q[i * kSteps / 7];
            length += std::hypot(v.x - u.x, v.y - u.y);
        }
        // The end point is left out here, being the first point of the next segment. Distance
        // grows evenly with the parameter, not with true arc length, since the grid spaces its
        // columns that way and the 550 check allows only 1 unit of error.
        for (int i = 0; i < kSteps; ++i) {
            e.points.push_back(q[i]);
            e.along.push_back(start + length * i / kSteps);
        }
        start += length;
    }
    // Closes the loop with the starting point at distance start, now the sum of the four lengths,
    // so along.back() is the lap.
    e.points.push_back(e.points.front());
    e.along.push_back(start);
    return e;
}

// The length run up to the sample nearest the point.
double alongEight(const EightSamples& e, const Vector& at) {
    // A plain search through the samples; on a tie the earlier one wins, so the starting point
    // reads as 0 and not as a full lap. The point must lie clear of the centre, where two passes
    // cross and distance along the loop is ambiguous.
    size_t best = 0;
    float nearest = 1e9f;
    for (size_t i = 0; i < e.points.size(); ++i) {
        const float d = std::hypot(e.points[i].x - at.x, e.points[i].y - at.y);
        if (d < nearest) {
            nearest = d;
            best = i;
        }
    }
    return e.along[best];
}

// The snake has four rows and so none on its centre line; halfway between rows 1 and 2 is the
// point that rides on the path. The result includes the stage's own position, which callers
// subtract before comparing with the eight.
Vector midColumn(HelperGrid* snake, int c) {
    const Vector a = snake->getKnotPosition(c, 1, nullptr, false);
    const Vector b = snake->getKnotPosition(c, 2, nullptr, false);
    return Vector((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0.0f);
}

}  // namespace

// Both peers' Wave objects are checked directly, but the details of the stages are read from the
// server's tree only; the agreement flag at the end extends the result to the client.
TEST(WaveInfinity8, BuildsTwoStagesOfSnakesOnTheEightTheSecondShieldedByBarriers) {
    WaveHarness wave(25);
    ASSERT_TRUE(wave.build());
    for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0xfad313f5u);
        EXPECT_EQ(w->introLine2, 1493);
        EXPECT_FALSE(w->bCleanSweep);
        EXPECT_EQ(w->zoom, 1.0f);
    }
    GroupFirstN* queue = nullptr;
    const std::vector<InfinityStage> stages = findInfinityStages(wave.serverController(), &queue);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->numberN, 1);
    ASSERT_EQ(stages.size(), 2u);
    // Two stages were found but only one is a child of the queue, so the other is in reserve.
    EXPECT_EQ(WaveTree::children(queue).size(), 1u);
    struct Row {
        std::vector<std::string> knots;
        int chicks, chickens, barriers;
        int32_t bodyFrame;
    };
    // The first stage has two full rows of each bird. In the second the two inner rows alternate,
    // giving 6 + 6 of each, and the outer rows hold 12 + 12 barriers.
    const Row rows[2] = {
        {{"cccccccccccc", "CCCCCCCCCCCC", "CCCCCCCCCCCC", "cccccccccccc"}, 24, 24, 0, 0},
        {{"uuuuuuuuuuuu", "cCcCcCcCcCcC", "cCcCcCcCcCcC", "dddddddddddd"}, 12, 12, 24, 32},
    };
    // A chicken's brightness byte by column: 0.5 at the tail to 1.0 at the head.
    const int brightness[12] = {127, 139, 150, 162, 173, 185, 197, 208, 220, 231, 243, 255};
    const Vector loopKnots[5][2] = {{{200, 200, 0}, {200, 0, 0}},
                                    {{200, -200, 0}, {-200, 0, 0}},
                                    {{-200, 200, 0}, {-200, 0, 0}},
                                    {{-200, -200, 0}, {200, 0, 0}},
                                    {{200, 200, 0}, {200, 0, 0}}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(testing::Message() << "stage " << k);
        const InfinityStage& s = stages[k];
        const Row& want = rows[k];
        // Stops here if any part is missing, since everything below dereferences these three.
        ASSERT_TRUE(s.stage && s.birds && s.snake);
        EXPECT_EQ(s.birds->group.get(), s.stage);
        EXPECT_EQ(s.snake->group.get(), s.stage);
        EXPECT_EQ(infinityKnots(s), want.knots);
        // The descent: from 1.1 half-heights above the top edge to the centre in 8 s.
        const Navigator* stageNav = s.stage->navigator.get();
        EXPECT_EQ(stageNav->orientation, 0);
        const auto* descent = WaveTree::command<NavGotoBezier>(stageNav);
        ASSERT_NE(descent, nullptr);
        EXPECT_TRUE(descent->bTimeBased);
        // For a time-based move the speed is the share of the path covered per second: 1 / 0.125 =
        // 8 s.
        EXPECT_EQ(descent->speed, 0.125f);
        ASSERT_EQ(descent->path.getSegmentCount(), 1);
        Vector at, control;
        descent->path.getKnot(0, &at, &control);
        // With a half-height of 240 the start is 240 + 1.1 x 240 = 504.
        EXPECT_EQ(at, Vector(0.0f, 504.0f, 0.0f));
        EXPECT_EQ(control, Vector(0.0f, -200.0f, 0.0f));
        descent->path.getKnot(1, &at, &control);
        EXPECT_EQ(at, Vector(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(control, Vector(0.0f, -1.0f, 0.0f));
        // The snake: 12 x 4, 550 by 150, trailing wholly behind, bound to the birds.
        const HelperGrid* g = s.snake;
        EXPECT_EQ(g->knotsX, 12);
        EXPECT_EQ(g->knotsY, 4);
        EXPECT_EQ(g->gridWidth, 550.0f);
        EXPECT_EQ(g->gridHeight, 150.0f);
        EXPECT_EQ(g->deformBezierAlignment, 1.0f);
        EXPECT_EQ(g->servedGroup.get(), s.birds);
        EXPECT_TRUE(g->bBoundToGroup);
        EXPECT_EQ(g->navigator->orientation, 0);
        EXPECT_EQ(g->navigator->loopMode, 1);
        const auto* loop = WaveTree::command<NavGotoBezierOffset>(g->navigator.get());
        ASSERT_NE(loop, nullptr);
        EXPECT_TRUE(loop->bTimeBased);
        // 1 / 0.0625 gives 16 s a lap, twice the time of the descent, so the snake is half way
        // round when the stage settles.
        EXPECT_EQ(loop->speed, 0.0625f);
        // The loop's knots are relative to the stage, so the snake laps the eight while the whole
        // figure descends.
        EXPECT_EQ(loop->pAttachedFormation.get(), s.stage);
        EXPECT_EQ(loop->offCenterInterpolation, 0);
        EXPECT_EQ(loop->squeezeInterpolation, 0);
        EXPECT_TRUE(loop->path.bLooping);
        ASSERT_EQ(loop->path.getSegmentCount(), 4);
        // Four segments have five knots to read; on a looping path the fifth is the first again.
        for (int i = 0; i < 5; ++i) {
            loop->path.getKnot(i, &at, &control);
            EXPECT_EQ(at, loopKnots[i][0]) << i;
            EXPECT_EQ(control, loopKnots[i][1]) << i;
        }
        int chicks = 0, chickens = 0;
        for (Enemy* bird : s.birdList) {
            const auto* hold = WaveTree::command<NavGlueToGrid>(bird->navigator.get());
            ASSERT_NE(hold, nullptr);
            EXPECT_FALSE(hold->bUseLocalCoordinates);
            EXPECT_EQ(hold->influenceInterpolation, 0);
            if (auto* chicken = dynamic_cast<Razizor*>(bird)) {
                ++chickens;
                EXPECT_EQ(chicken->getRuntimeClass()->classID, 0x1fba92f5u);
                EXPECT_EQ(chicken->bodyStyle, 0);
                EXPECT_EQ(chicken->bodyFrame, want.bodyFrame);
                EXPECT_EQ(chicken->lookMode, 2);
                // The byte is 255 x (0.5 + 0.5 x column / 11), cut to a whole number: column 1
                // gives 139.09, so 139, and column 4 gives 173.86, so 173, not 174.
                EXPECT_EQ(chicken->brightness, brightness[hold->knotX]) << "column " << hold->knotX;
            } else {
                ++chicks;
                EXPECT_EQ(bird->getRuntimeClass()->classID, 0x04f73d02u);
            }
        }
        EXPECT_EQ(chicks, want.chicks);
        EXPECT_EQ(chickens, want.chickens);
        ASSERT_EQ(static_cast<int>(s.barriers.size()), want.barriers);
        for (BarrierBase* b : s.barriers) {
            EXPECT_NE(dynamic_cast<Barrier5A1*>(b), nullptr);
            // The barriers are anchored to the group of birds, not to the stage; they vanish once
            // those birds are shot.
            EXPECT_EQ(b->anchor.get(), s.birds);
            EXPECT_EQ(b->bendAngle, 0.0f);
            EXPECT_EQ(b->scale.x, 1.0f);
            EXPECT_FALSE(b->bLeavesAtWaveEnd);
            // With this set the wave cannot end while a barrier stands, although the barriers do
            // not leave of their own accord at its end.
            EXPECT_TRUE(b->bBlocksWaveEnd);
        }
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveInfinity8, TheIntroShowsADangerRingBelowRightOfTheCentreOnClients) {
    WaveHarness wave(25);
    GameController* gs = wave.serverController();
    // Enters the setup state directly instead of using build(), so that the intro is still showing
    // when the layers are read. The steps that follow give the client time to receive the state
    // and make its ring.
    wave.onServer([&] {
        gs->setWave(25);
        gs->gotoState(GC_WAVESETUP, 0);
    });
    wave.step(3);
    ASSERT_NE(wave.clientController(), nullptr);
    // The danger ring of the intro: on clients only, below right of the centre.
    EXPECT_EQ(gs->getLayer(LAYER_EFFECTS_BACK)->firstChild, nullptr);
    std::vector<const DangerZoneStrip*> rings;
    // The list holds bare links, so each is first cast to Renderable before its real type can be
    // tested; other effects on the layer are passed over.
    for (BasicLink* link = wave.clientController()->getLayer(LAYER_EFFECTS_BACK)->firstChild; link; link = link->next)
        if (const auto* ring = dynamic_cast<const DangerZoneStrip*>(static_cast<const Renderable*>(link)))
            rings.push_back(ring);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->position.x, 144.0f);
    EXPECT_EQ(rings[0]->position.y, -216.0f);
    EXPECT_EQ(rings[0]->position.z, 0.0f);
    // Radius 200: the outer edge of the 16-unit stripe at 208.
    EXPECT_FLOAT_EQ(rings[0]->ring()->vertexBuffer.data[0].x, 208.0f);
    ASSERT_NE(rings[0]->pLabel, nullptr);
    EXPECT_EQ(rings[0]->pLabel->text, L"DANGER ZONE!");

}

TEST(WaveInfinity8, TheStageDescendsIn8sWhileItsSnakeLapsTheEightIn16sTrailing550Behind) {
    WaveHarness wave(25);
    ASSERT_TRUE(wave.build());
    GroupFirstN* queue = nullptr;
    const std::vector<InfinityStage> stages = findInfinityStages(wave.serverController(), &queue);
    ASSERT_EQ(stages.size(), 2u);
    // Kept as UIDs because each peer has its own copy of the stage and the snake, looked up anew
    // each frame.
    const int32_t stageUid = stages[0].stage->objectUID, snakeUid = stages[0].snake->objectUID;
    const EightSamples eight = sampleEight();
    const double lap = eight.along.back();
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, highest = -1e9f;
    int settled = -1;
    // Positions at the start, half a lap and a full lap: frames 0, 399 and 799 map through (frame
    // + 1) / 400 to 0, 1 and 2.
    Vector head[3];
    // 16 s of the first stage, both peers alike.
    for (int frame = 0; frame <= 800; ++frame) {
        for (NetRole* role : {static_cast<NetRole*>(wave.server), static_cast<NetRole*>(wave.client)}) {
            auto* stage = GameRig::twin<EnemyGroup>(role, stageUid);
            auto* snake = GameRig::twin<HelperGrid>(role, snakeUid);
            ASSERT_TRUE(stage && snake) << frame;
            const Vector s = stage->navigator->position;
            // Taking the stage's position away leaves the motion on the eight alone, so the checks
            // hold during the descent too.
            const Vector p = snake->navigator->position - s;
            EXPECT_NEAR(s.x, 0.0f, 0.01f);
            // The client only has to have both objects and keep the stage on the centre line; the
            // measurements below come from the server.
            if (role != wave.server) continue;
            // Frame 0 is already one step into the descent. The path starts off at 3 x 200 = 600
            // units per whole run, or 1.5 in one of 400 frames, so the highest sample lies just
            // under 504 and the check allows 2.
            highest = std::max(highest, s.y);
            if (settled < 0 && std::fabs(s.y) < 0.01f) settled = frame;
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            // The first sample is one frame into play.
            if (frame == 0 || frame == 399 || frame == 799) head[(frame + 1) / 400] = p;
            // Exactly 800 frames after the first sample, one lap of 16 s, the snake must be back
            // where it was.
            if (frame == 800) {
                EXPECT_NEAR(std::hypot(p.x - head[0].x, p.y - head[0].y), 0.0f, 0.01f);
            }
            if (frame != 400 && frame != 600) continue;
            // Column 11 on the running point, column 0 550 behind it along
            // the loop; rows 150 across, row 0 on the left of the way.
            const Vector mid11 = midColumn(snake, 11) - s, mid10 = midColumn(snake, 10) - s;
            EXPECT_NEAR(mid11.x, p.x, 1.0f) << frame;
            EXPECT_NEAR(mid11.y, p.y, 1.0f) << frame;
            const double tail = alongEight(eight, midColumn(snake, 0) - s);
            // Adding the lap before fmod keeps the gap positive when the tail has not yet passed
            // the loop's start. With the head at 100 and the tail at lap - 450 this gives 100 +
            // 450 = 550.
            const double behind = std::fmod(alongEight(eight, p) - tail + lap, lap);
            EXPECT_NEAR(behind, 550.0, 1.0) << frame;
            const Vector r0 = snake->getKnotPosition(11, 0, nullptr, false) - s;
            const Vector r3 = snake->getKnotPosition(11, 3, nullptr, false) - s;
            EXPECT_NEAR(std::hypot(r0.x - r3.x, r0.y - r3.y), 150.0f, 1.0f) << frame;
            // The direction of travel at the head, from column 10 towards column 11.
            const float way[2] = {mid11.x - mid10.x, mid11.y - mid10.y};
            // The cross product of the way and the offset to row 0, positive when row 0 is on the
            // left with y pointing up. Heading right, (1, 0), with row 0 at (0, 75) above, it is
            // 75.
            EXPECT_GT(way[0] * (r0.y - mid11.y) - way[1] * (r0.x - mid11.x), 0.0f) << frame;
        }
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
    // From (0, 504) to the centre in 8 s (400 frames of 0.02 s).
    EXPECT_NEAR(highest, 504.0f, 2.0f);
    // Frame 399 is the 400th step, 8 s into play.
    EXPECT_NEAR(settled, 399, 2);
    // The eight: 700 wide, 400 high round the stage group; the third knot
    // half a lap in, the first again after a lap of 16 s.
    EXPECT_NEAR(minX, -350.0f, 1.0f);
    // A lobe reaches furthest in the middle of its segment: (200 + 3 x 400 + 3 x 400 + 200) / 8 =
    // 350, well short of its control points at 400.
    EXPECT_NEAR(maxX, 350.0f, 1.0f);
    EXPECT_NEAR(minY, -200.0f, 1.0f);
    EXPECT_NEAR(maxY, 200.0f, 1.0f);
    // Lobes and crossings alternate and each pair is alike in length, so half a lap ends exactly
    // on the third knot.
    EXPECT_NEAR(head[1].x, -200.0f, 0.1f);
    EXPECT_NEAR(head[1].y, 200.0f, 0.1f);
    EXPECT_NEAR(head[2].x, 200.0f, 0.1f);
    EXPECT_NEAR(head[2].y, 200.0f, 0.1f);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveInfinity8, StageOneWaitsForTheLastBirdThenItsBarriersGoWithItsBirdsAndAJoinerAgrees) {
    WaveHarness wave(25);
    ASSERT_TRUE(wave.build());
    infinityStep(wave, 60);
    GroupFirstN* queue = nullptr;
    std::vector<InfinityStage> stages = findInfinityStages(wave.serverController(), &queue);
    ASSERT_EQ(stages.size(), 2u);
    // Kept because the list of stages is rebuilt later, and this UID proves that the stage coming
    // out is the same one that waited.
    const int32_t secondUid = stages[1].stage->objectUID;
    // Every bird of stage 0 but one shot: stage 1 stays in reserve.
    std::vector<Enemy*> allButOne(stages[0].birdList.begin() + 1, stages[0].birdList.end());
    Enemy* last = stages[0].birdList[0];
    infinityKill(wave, allButOne);
    infinityStep(wave, 100);
    // The waiting stage already exists on the server but is not yet a child of the queue. The 100
    // frames, 2 s, give it ample time to come out too early.
    EXPECT_NE(GameRig::twin<EnemyGroup>(wave.server, secondUid)->getParentObject(), queue);
    ASSERT_EQ(WaveTree::children(queue).size(), 1u);
    // The last one shot: stage 0 ends and stage 1 comes out.
    infinityKill(wave, {last});
    infinityStep(wave, 10);
    // Searched again because the pointers into stage 0 are stale after its birds have died. One
    // stage in the result means the reserve is now empty.
    stages = findInfinityStages(wave.serverController(), &queue);
    ASSERT_EQ(stages.size(), 1u);
    ASSERT_EQ(stages[0].stage->objectUID, secondUid);
    EXPECT_EQ(stages[0].stage->getParentObject(), queue);
    // A client joining mid-lap gets the same tree.
    infinityStep(wave, 200);
    ASSERT_NE(wave.joinMidWave(false), nullptr);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    // The birds of stage 1 shot: the barriers vanish whole and pay nothing;
    // the wave ends only once the birds and the barriers are gone.
    std::vector<int32_t> barrierUids;
    // UIDs, because the barriers are destroyed during the loop below and a pointer could not tell
    // whether one still stands.
    for (BarrierBase* b : stages[0].barriers) barrierUids.push_back(b->objectUID);
    ASSERT_EQ(barrierUids.size(), 24u);
    infinityKill(wave, stages[0].birdList);
    // Read after the birds have been shot, so their pay is already in it and any later rise could
    // only come from the barriers.
    const int32_t paid = wave.serverScore();
    bool bWhole = true;
    int gone = -1;
    GameController* gs = wave.serverController();
    // Looks before it steps, so pass 0 sees the tree straight after the kill. The loop ends at the
    // first pass without barriers, or after 200 frames with gone still -1, which fails the check
    // below.
    for (int frame = 0; frame < 200 && gone < 0; ++frame) {
        int standing = 0;
        for (int32_t uid : barrierUids)
            if (auto* b = GameRig::twin<BarrierBase>(wave.server, uid)) {
                ++standing;
                // A barrier that lost hit points on its way out would have been damaged rather
                // than removed whole.
                if (b->hitPoints != b->maxHitPoints) bWhole = false;
            }
        if (standing == 0) {
            gone = frame;
        } else {
            EXPECT_EQ(gs->state, GC_PLAY) << frame;
        }
        infinityStep(wave, 1);
    }
    EXPECT_TRUE(bWhole);
    // At least one frame must pass: the barriers still stand at the moment the birds are shot and
    // go only when the game steps.
    EXPECT_GE(gone, 1);
    EXPECT_EQ(wave.serverScore(), paid);
    // Nothing is left to shoot; the wave ends by itself, without the sweep.
    ASSERT_TRUE(wave.killUntilEnd(100));
    // The harness found nothing to kill on its way to the end, so neither birds nor barriers were
    // left over.
    EXPECT_EQ(wave.kills, 0);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
