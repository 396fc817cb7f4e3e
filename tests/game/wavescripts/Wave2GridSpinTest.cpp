// The spinning lattices at indices 8 and 116: two lattices on the ends of
// an oval round a safe ring hold 3 s, then swap sides by half laps every
// 7 s. The first form: 7 x 4 knots of grey chickens, chicks and barriers;
// the later, at zoom 1.25 and scrolling the other way, 8 x 5 knots with a
// row of chick saucers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/BarrierBase.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/enemies/UfoSaucerWreck.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"
#include "support/GameRig.h"
#include "support/HostSentWave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Raw pointers into one controller's object tree, gathered by findSpin. They own nothing and hold
// good just as long as the objects stand, so a test that shoots enemies must not read the shot
// ones afterwards.
struct SpinBuilt {
    HelperBezierPath* oval = nullptr;
    GroupFirstN* queue = nullptr;
    EnemyGroup* all = nullptr;
    EnemyGroup* birds = nullptr;
    // In child order: the tests take entry 0 as the lattice starting at the oval's left knot and
    // entry 1 as the one at the right.
    std::vector<HelperGrid*> lattices;
    // Kept in build order, since the tests work out a lattice, column and row from the index. A
    // child that is no Enemy leaves a null entry rather than shifting those behind it.
    std::vector<Enemy*> enemies;
};

// Walks down from the layers: the path among the wave helpers, then the queue in the enemy layer,
// its single member, and that member's lattices and inner group. Where a step finds the wrong
// number or type it returns early with the later fields still null or empty, so callers check the
// fields or sizes they use.
SpinBuilt findSpin(GameController* gc) {
    SpinBuilt b;
    const auto paths = WaveTree::childrenOf<HelperBezierPath>(gc->getLayer(LAYER_WAVE_HELPERS));
    if (paths.size() == 1) b.oval = paths[0];
    const auto queues = WaveTree::childrenOf<GroupFirstN>(gc->getLayer(LAYER_ENEMIES));
    if (queues.size() != 1) return b;
    b.queue = queues[0];
    // Takes in the queue's own members together with those in its reserve, so the outer group is
    // found whether or not it has been released yet.
    const auto out = WaveTree::members(b.queue, b.queue->pReserve.get());
    if (out.size() != 1) return b;
    b.all = dynamic_cast<EnemyGroup*>(out[0]);
    if (!b.all) return b;
    // The outer group holds the lattices and the enemies' group side by side, so the children are
    // sorted by type. Child order within the lattices is kept.
    for (OqaBase* o : WaveTree::children(b.all)) {
        if (auto* lattice = dynamic_cast<HelperGrid*>(o))
            b.lattices.push_back(lattice);
        else if (auto* group = dynamic_cast<EnemyGroup*>(o))
            b.birds = group;
    }
    for (OqaBase* o : WaveTree::children(b.birds)) b.enemies.push_back(dynamic_cast<Enemy*>(o));
    return b;
}

// The time is absolute on the wave's clock, so callers add the time at which they began. It stops
// on the first frame at or past the mark, and does nothing if the mark is already behind; the
// ships are sheltered anew before every frame.
void playSpinTo(WaveHarness& wave, double seconds) {
    while (wave.time < seconds) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

// One form of the wave as the parameterised tests expect it. The fields are filled by position in
// the instantiation below, so a new field or a changed order has to be matched there in both
// cases.
struct SpinFormCase {
    int32_t index;
    // Also scales the expected oval in x: the knots at 266.4 become 333 at zoom 1.25, while their
    // y and their arms stay as they are.
    float zoom;
    float scroll;
    int32_t columns;
    int32_t rows;
    // What stands on each row, column by column: c chick, Z chicken, S
    // saucer, B barrier.
    std::vector<std::string> knots;
    // A chicken's frame: the row's base plus the column times the step.
    std::vector<int32_t> frameBase;
    // With step 0 a row's chickens share one frame. With step 1 they run on along the row: base 8
    // gives column 3 frame 11 and column 7 frame 15, and the next row's base 16 carries on from
    // there.
    int32_t frameColumnStep;
    // Enemies' start: 1.1 W out, 1.15 H up or down.
    float startX;
    // With W = 400 and H = 240 times the zoom, the starts are 440 and 276 at zoom 1, and 550 and
    // 345 at zoom 1.25.
    float startY;
    // Objects per class in the layers after the build. The enemy entries must add up to two full
    // lattices: 14 + 20 + 22 = 56 for 7 x 4 knots, 16 + 16 + 32 + 16 = 80 for 8 x 5.
    WaveHarness::Counts built;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SpinFormCase. Without it a failing case would be printed as raw bytes instead of its wave index.
void PrintTo(const SpinFormCase& c, std::ostream* out) { *out << "wave " << c.index; }

class Wave2GridSpinForm : public testing::TestWithParam<SpinFormCase> {};

}  // namespace

// Checks the tree right after the build, from the outside in: the wave's settings on both peers,
// the oval, the groups, the lattices with their tours, then every knot's enemy. The ASSERTs guard
// pointers and sizes that later lines rely on.
TEST_P(Wave2GridSpinForm, BuildsTheOvalTheGroupsAndTwoTouringLatticesOfTheFormsEnemies) {
    const SpinFormCase& c = GetParam();
    WaveHarness wave(c.index);
    ASSERT_TRUE(wave.build());
    for (const Wave* w : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0x20973f65u);
        EXPECT_EQ(w->introLine2, 1441);
        EXPECT_FALSE(w->bCleanSweep);
        EXPECT_EQ(w->zoom, c.zoom);
        EXPECT_EQ(w->scrollAngle, c.scroll);
    }
    EXPECT_EQ(wave.countsAfterBuild, c.built);
    const SpinBuilt b = findSpin(wave.serverController());
    ASSERT_NE(b.oval, nullptr);
    // The oval through (-/+0.666 W, 0), up 400 from the left knot, down from the
    // right.
    EXPECT_EQ(b.oval->style, 0);
    EXPECT_EQ(b.oval->phaseRate, 0.0f);
    EXPECT_TRUE(b.oval->bLooping);
    ASSERT_EQ(b.oval->path.getSegmentCount(), 2);
    // Each row is x, y and the arm's y. The arms point opposite ways, up on the left and down on
    // the right, which makes the closed path run clockwise: over the top from left to right and
    // back along the bottom.
    const float ovalKnots[2][3] = {{-266.4f, 0, 400}, {266.4f, 0, -400}};
    for (int i = 0; i < 2; ++i) {
        Vector p, arm;
        b.oval->path.getKnot(i, &p, &arm);
        EXPECT_NEAR(p.x, ovalKnots[i][0] * c.zoom, 0.01f) << i;
        EXPECT_EQ(p.y, ovalKnots[i][1]) << i;
        EXPECT_EQ(arm.x, 0.0f) << i;
        EXPECT_EQ(arm.y, ovalKnots[i][2]) << i;
    }
    ASSERT_NE(b.queue, nullptr);
    EXPECT_EQ(b.queue->numberN, 1);
    ASSERT_NE(b.all, nullptr);
    ASSERT_NE(b.birds, nullptr);
    ASSERT_EQ(b.lattices.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(testing::Message() << "lattice " << k);
        const HelperGrid* lattice = b.lattices[k];
        EXPECT_EQ(lattice->knotsX, c.columns);
        EXPECT_EQ(lattice->knotsY, c.rows);
        // The size follows the knot count at 50 a knot: 350 x 200 for 7 x 4 and 400 x 250 for 8 x
        // 5. It isn't scaled by the zoom.
        EXPECT_EQ(lattice->gridWidth, 50.0f * static_cast<float>(c.columns));
        EXPECT_EQ(lattice->gridHeight, 50.0f * static_cast<float>(c.rows));
        EXPECT_FALSE(lattice->bColumnMajorHeadings);
        EXPECT_FALSE(lattice->bInvertHeadings);
        EXPECT_TRUE(lattice->thicknessBulge_bEnable);
        EXPECT_EQ(lattice->thicknessBulge_leftValue, 1.0f);
        EXPECT_EQ(lattice->thicknessBulge_rightValue, 1.0f);
        EXPECT_EQ(lattice->thicknessBulge_sineAmplitude, -0.5f);
        EXPECT_TRUE(lattice->postEffectRippleLocal_bEnable);
        EXPECT_TRUE(lattice->postEffectRippleLocal_bPositiveOnly);
        EXPECT_EQ(lattice->postEffectRippleLocal_timeFactor, static_cast<double>(3.1415927f));
        // The phase runs on at pi a second from 0 and pi: a frame or so in.
        EXPECT_NEAR(lattice->postEffectRippleLocal_phase, k == 0 ? 0.0f : 3.1415927f, 0.07f);
        EXPECT_EQ(lattice->postEffectRippleLocal_amplitude, 10.0f);
        EXPECT_EQ(lattice->postEffectRippleLocal_waveLength, 100.0f);
        EXPECT_EQ(lattice->postEffectRippleLocal_decayDistance, -1.0f);
        EXPECT_EQ(lattice->postEffectRippleLocal_center.x, 0.0f);
        // Both lattices serve the same group; an enemy's own lattice is told by its glue command,
        // checked further down.
        EXPECT_EQ(lattice->servedGroup.get(), b.birds);
        const Navigator* nav = lattice->navigator.get();
        EXPECT_EQ(nav->loopMode, 2);
        const auto* hold = WaveTree::command<NavPathPosition>(nav);
        ASSERT_NE(hold, nullptr);
        EXPECT_EQ(hold->pPath.get(), b.oval);
        // Half the path apart, so the lattices begin at opposite knots: fraction 0 is the left
        // one, 0.5 the right.
        EXPECT_EQ(hold->fraction, k == 0 ? 0.0f : 0.5f);
        EXPECT_EQ(hold->duration, 3.0);
        std::vector<const NavFollowPath*> laps;
        int rests = 0;
        // The tour after the first hold is two half laps and two rests, collected by type. The
        // laps keep their child order, which the table below depends on.
        for (OqaBase* o : WaveTree::children(nav)) {
            if (const auto* lap = dynamic_cast<const NavFollowPath*>(o)) laps.push_back(lap);
            if (const auto* rest = dynamic_cast<const NavDelay*>(o)) {
                EXPECT_EQ(rest->duration, 3.0);
                ++rests;
            }
        }
        EXPECT_EQ(rests, 2);
        ASSERT_EQ(laps.size(), 2u);
        // Rows are lattices, columns the first and second lap. The second lattice's last lap goes
        // from 1.0 to 1.5 rather than from 0 to 0.5: the looping path wraps past 1, and the lap
        // starts at the number where the previous one ended.
        const float from[2][2] = {{0.0f, 0.5f}, {0.5f, 1.0f}};
        for (size_t j = 0; j < 2; ++j) {
            EXPECT_EQ(laps[j]->pPath.get(), b.oval);
            EXPECT_EQ(laps[j]->fromFraction, from[k][j]) << j;
            EXPECT_EQ(laps[j]->toFraction, from[k][j] + 0.5f) << j;
            EXPECT_EQ(laps[j]->pathProgress.curve, 6) << j;
            // At 0.25 a second a lap takes 4 s. With the 3 s rest that makes the 7 s rhythm: under
            // way from 3 to 7 s, resting until 10 s, under way again until 14 s.
            EXPECT_EQ(laps[j]->pathProgress.speed, 0.25f) << j;
        }
    }
    // Both phases advance at the same rate, so their difference stays at pi however many frames
    // have run. It can be held far tighter than the single phases above, which have to allow for
    // the time since the build.
    EXPECT_NEAR(b.lattices[1]->postEffectRippleLocal_phase - b.lattices[0]->postEffectRippleLocal_phase, 3.1415927f,
                1e-5f);
    // Lattice by lattice, column by column, row by row.
    ASSERT_EQ(b.enemies.size(), static_cast<size_t>(2 * c.columns * c.rows));
    // Advances with the innermost loop, so it equals k * columns * rows + col * rows + row. In the
    // 8 x 5 form, lattice 1, column 2, row 3 is 40 + 10 + 3 = 53.
    size_t i = 0;
    for (int32_t k = 0; k < 2; ++k)
        for (int32_t col = 0; col < c.columns; ++col)
            for (int32_t row = 0; row < c.rows; ++row, ++i) {
                SCOPED_TRACE(testing::Message() << "lattice " << k << " knot (" << col << ", " << row << ")");
                Enemy* e = b.enemies[i];
                ASSERT_NE(e, nullptr);
                const Navigator* nav = e->navigator.get();
                // An enemy carries two commands: the fixed start beyond the edge and the glue to
                // its knot, which takes over gradually. At an influence rate of 0.5 that blend
                // lasts 2 s.
                const auto* glue = WaveTree::command<NavGlueToGrid>(nav);
                ASSERT_NE(glue, nullptr);
                EXPECT_EQ(glue->pGrid.get(), b.lattices[static_cast<size_t>(k)]);
                EXPECT_EQ(glue->knotX, col);
                EXPECT_EQ(glue->knotY, row);
                EXPECT_FALSE(glue->bUseLocalCoordinates);
                EXPECT_EQ(glue->influenceInterpolation, 3);
                EXPECT_EQ(glue->influenceRate, 0.5f);
                const auto* start = WaveTree::command<NavStatic>(nav);
                ASSERT_NE(start, nullptr);
                // Mirrors the second lattice's start through the origin: the first comes in from
                // the left with column 0 at -startY, the second from the right with column 0 at
                // +startY. The row plays no part, so a whole column starts from one point.
                const float side = k == 0 ? -1.0f : 1.0f;
                EXPECT_NEAR(start->targetPosition.x, side * c.startX, 0.01f);
                // L[0]'s column 0 below the centre line, L[1]'s above it.
                if (col == 0) {
                    EXPECT_NEAR(start->targetPosition.y, side * c.startY, 0.01f);
                }
                if (col == c.columns - 1) {
                    EXPECT_NEAR(start->targetPosition.y, -side * c.startY, 0.01f);
                }
                // Seven columns have an exact middle, half way between -276 and 276. Eight have
                // none, so the later form is checked at its end columns alone.
                if (col == 3 && c.columns == 7) {
                    EXPECT_NEAR(start->targetPosition.y, 0.0f, 0.01f);
                }
                EXPECT_EQ(start->targetAngle, 1.5707964f);
                // The strings are indexed row first, the enemies column first. In the first form
                // knot (1, 0) is 'Z' and knot (0, 1) is 'Z' too, but knot (0, 3) is 'B' while knot
                // (3, 0) is 'Z'.
                switch (c.knots[static_cast<size_t>(row)][static_cast<size_t>(col)]) {
                    case 'B': {
                        const auto* barrier = dynamic_cast<const BarrierBase*>(e);
                        ASSERT_NE(barrier, nullptr);
                        EXPECT_EQ(dynamic_cast<const Barrier5A1*>(e) != nullptr, c.index == 8);
                        EXPECT_EQ(dynamic_cast<const Barrier5A3*>(e) != nullptr, c.index == 116);
                        EXPECT_FALSE(barrier->bAnchored);
                        EXPECT_EQ(barrier->scale.x, 1.0f);
                        EXPECT_EQ(barrier->bendAngle, -0.19634955f);
                        EXPECT_EQ(barrier->angleOffset, -1.5707964f);
                        // This pair of flags is what lets the wave finish with barriers still
                        // standing: they don't hold it open, and they leave by themselves once it
                        // is over. The departure test at the end plays this through.
                        EXPECT_TRUE(barrier->bLeavesAtWaveEnd);
                        EXPECT_FALSE(barrier->bBlocksWaveEnd);
                        break;
                    }
                    case 'Z': {
                        const auto* bird = dynamic_cast<const Razizor*>(e);
                        ASSERT_NE(bird, nullptr);
                        // The cast above would accept a derived class as well; comparing the class
                        // record pins the exact type.
                        EXPECT_EQ(bird->getRuntimeClass(), &Razizor::classRecord);
                        EXPECT_EQ(bird->bodyStyle, 0);
                        // In the later form row 2, column 5 gives 16 + 1 * 5 = 21. In the first
                        // form the step is 0, so every chicken on row 1 has frame 17.
                        EXPECT_EQ(bird->bodyFrame, c.frameBase[static_cast<size_t>(row)] + c.frameColumnStep * col);
                        EXPECT_EQ(bird->brightness, c.index == 8 ? 178 : 255);
                        EXPECT_EQ(bird->lookMode, 2);
                        EXPECT_EQ(nav->orientation, 1);
                        break;
                    }
                    case 'c':
                        EXPECT_EQ(e->getRuntimeClass(), &Chick::classRecord);
                        EXPECT_EQ(nav->orientation, 1);
                        break;
                    case 'S':
                        EXPECT_EQ(e->getRuntimeClass(), &UfoSaucerChick::classRecord);
                        // Saucers have a different orientation mode from the chickens and chicks,
                        // which have 1.
                        EXPECT_EQ(nav->orientation, 2);
                        break;
                    default:
                        FAIL();
                }
            }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Plays two half laps and samples the lattices just before and after each move and in the middle
// of it. Nothing is shot, so the pointers taken at the start stay good throughout.
TEST_P(Wave2GridSpinForm, TheLatticesHoldThreeSecondsThenSwapSidesByHalfLapsClockwiseEverySevenSeconds) {
    const SpinFormCase& c = GetParam();
    WaveHarness wave(c.index);
    ASSERT_TRUE(wave.build());
    const SpinBuilt b = findSpin(wave.serverController());
    ASSERT_EQ(b.lattices.size(), 2u);
    // The build has already used up some time on the wave's clock, so the check times are counted
    // from here.
    const double start = wave.time;
    // Where each lattice is: the oval's left and right knots, its top
    // (0, 300) and its bottom (0, -300), whatever the zoom.
    const float left[2] = {-266.4f * c.zoom, 0.0f}, right[2] = {266.4f * c.zoom, 0.0f};
    // The height follows from the arms: a cubic segment whose ends lie at y 0 and whose inner
    // control points lie at y 400 has its middle at 3/4 of that, 300.
    const float top[2] = {0.0f, 300.0f}, bottom[2] = {0.0f, -300.0f};
    // One sample: seconds after the start, then per lattice the expected point and heading. The
    // points are pointers to the arrays above, which must outlive the table. The slack is wide in
    // mid-lap, where a frame more or less shifts the lattice, and narrow at rest.
    struct Check {
        double at;
        const float* where[2];
        float heading[2];
        float slack;
    };
    // Times must rise, as the wave can't be played backwards. The headings are the direction of
    // clockwise travel: up (pi/2) at the left knot, right (0) at the top, down (-pi/2) at the
    // right knot, left (pi) at the bottom.
    const Check checks[] = {
        {2.9, {left, right}, {1.5707964f, -1.5707964f}, 0.5f},
        // Half way round: L[0] over the top, L[1] along the bottom.
        {5.0, {top, bottom}, {0.0f, 3.1415927f}, 8.0f},
        {7.1, {right, left}, {-1.5707964f, 1.5707964f}, 0.5f},
        {9.9, {right, left}, {-1.5707964f, 1.5707964f}, 0.5f},
        // L[1]'s follow from 1.0 to 1.5 wraps over the top.
        {12.0, {bottom, top}, {3.1415927f, 0.0f}, 8.0f},
        {14.1, {left, right}, {1.5707964f, -1.5707964f}, 0.5f},
    };
    for (const Check& check : checks) {
        playSpinTo(wave, start + check.at);
        for (size_t k = 0; k < 2; ++k) {
            SCOPED_TRACE(testing::Message() << check.at << " s, lattice " << k);
            const Navigator* nav = b.lattices[k]->navigator.get();
            EXPECT_NEAR(nav->position.x, check.where[k][0], check.slack);
            EXPECT_NEAR(nav->position.y, check.where[k][1], check.slack);
            // Takes the difference to the nearest whole turn, so a heading of -pi matches an
            // expected pi and laps already completed don't count.
            const float turn = std::remainder(nav->heading - check.heading[k], 6.2831855f);
            EXPECT_NEAR(turn, 0.0f, 0.1f);
        }
    }
    // Resting at the left knot, the barrier row faces the centre and the
    // opposite row the edge.
    const HelperGrid* l0 = b.lattices[0];
    // The last sample, at 14.1 s, has brought the first lattice back to the left knot. Its
    // quarter-turn heading lays the rows out along x, so comparing x tells the outer row from the
    // inner one.
    const float x0 = l0->navigator->position.x;
    for (int32_t col = 0; col < c.columns; ++col) {
        // Row 0 and the last row of a column in the first lattice. With 7 x 4 knots column 2 has
        // entries 8 to 11: 8 is the outer enemy, 11 the barrier.
        const Enemy* outer = b.enemies[static_cast<size_t>(col * c.rows)];
        const Enemy* inner = b.enemies[static_cast<size_t>(col * c.rows + c.rows - 1)];
        EXPECT_LT(outer->position.x, x0 - 50.0f) << col;
        EXPECT_GT(inner->position.x, x0 + 50.0f) << col;
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Runs both parameterised tests once per form. In the first form the counts follow from the
// strings: 3 + 4 + 3 chickens and 4 + 3 + 4 chicks a lattice, doubled to 20 and 22. Frame bases of
// rows without chickens are never read and stand at 0.
INSTANTIATE_TEST_SUITE_P(BothForms, Wave2GridSpinForm,
                         testing::Values(SpinFormCase{8,
                                                      1.0f,
                                                      0.0f,
                                                      7,
                                                      4,
                                                      {"cZcZcZc", "ZcZcZcZ", "cZcZcZc", "BBBBBBB"},
                                                      {16, 17, 18, 0},
                                                      0,
                                                      440.0f,
                                                      276.0f,
                                                      {{"_65285ca8", 1},
                                                       {"_9de66903", 1},
                                                       {"_405bf20b", 2},
                                                       {"_65229cc6", 2},
                                                       {"_a6f0d82e", 14},
                                                       {"_1fba92f5", 20},
                                                       {"_04f73d02", 22}}},
                                         SpinFormCase{116,
                                                      1.25f,
                                                      3.1415927f,
                                                      8,
                                                      5,
                                                      {"SSSSSSSS", "ZZZZZZZZ", "ZZZZZZZZ", "cccccccc", "BBBBBBBB"},
                                                      {0, 8, 16, 0, 0},
                                                      1,
                                                      550.0f,
                                                      345.0f,
                                                      {{"_65285ca8", 1},
                                                       {"_9de66903", 1},
                                                       {"_405bf20b", 2},
                                                       {"_65229cc6", 2},
                                                       {"_a6f0d830", 16},
                                                       {"_52b86fcf", 16},
                                                       {"_1fba92f5", 32},
                                                       {"_04f73d02", 16}}}));

// Follows one saucer from the hit to the end of the wave: first what its loss leaves in the
// layers, then that the freed chick alone keeps play going, then the full count of kills.
TEST(Wave2GridSpin, ASaucerShotDownLeavesAWreckAndFreesItsChickWhichHoldsTheWaveUntilShot) {
    WaveHarness wave(116);
    ASSERT_TRUE(wave.build());
    GameController* gc = wave.serverController();
    const SpinBuilt b = findSpin(gc);
    ASSERT_EQ(b.enemies.size(), 80u);
    // Column 0's saucer of the first lattice, 3 s in: on its knot.
    auto* saucer = dynamic_cast<UfoSaucerChick*>(b.enemies[0]);
    ASSERT_NE(saucer, nullptr);
    playSpinTo(wave, wave.time + 3.0);
    // Taken just before the hit, so the chick count afterwards can be compared with it.
    const WaveHarness::Counts before = WaveHarness::countLayers(*wave.server);
    wave.onServer([&] { saucer->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
    for (int i = 0; i < 2; ++i) {
        WaveHarness::shelterShips(gc);
        wave.step();
    }
    const WaveHarness::Counts after = WaveHarness::countLayers(*wave.server);
    EXPECT_EQ(after.at("_52b86fcf"), 15);
    // On a map, count tells whether the key is there, not how many wrecks stand; at, used beside
    // it, gives the number and throws if the class is missing.
    EXPECT_EQ(after.count("_5427c4a9"), 1u);
    EXPECT_EQ(after.at("_04f73d02"), before.at("_04f73d02") + 1);
    EXPECT_EQ(WaveHarness::countLayers(*wave.client), after);
    // The freed chick belongs to no group of the wave.
    Chick* pilot = nullptr;
    // The wave's own chicks sit deeper, inside the birds' group, so a chick directly under the
    // enemy layer is the freed one.
    for (Chick* chick : WaveTree::childrenOf<Chick>(gc->getLayer(LAYER_ENEMIES))) pilot = chick;
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(pilot->getParentObject(), gc->getLayer(LAYER_ENEMIES));
    // Everything else shot: the chick alone keeps the wave going.
    wave.spared.insert(pilot->objectUID);
    // Expected to fail: with the pilot's UID spared, everything else is shot and the wave still
    // doesn't end within the limit. The state and the lookup below confirm that play goes on with
    // the chick alive.
    EXPECT_FALSE(wave.killUntilEnd(250));
    EXPECT_EQ(gc->state, GC_PLAY);
    EXPECT_NE(GameRig::twin<Chick>(wave.server, pilot->objectUID), nullptr);
    // Has to be emptied before the second run, or the chick would be spared again and the wave
    // would never end.
    wave.spared.clear();
    ASSERT_TRUE(wave.killUntilEnd(300));
    // 15 saucers, 16 wrecks, 16 freed chicks, 32 chickens and 16 chicks.
    EXPECT_EQ(wave.kills, 95);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Shoots the 42 birds at once and leaves the 14 barriers, then times how long these stay and
// checks that their going changes no score.
TEST(Wave2GridSpin, TheBarriersVanishTwoSecondsAfterTheLastBirdWithoutPoints) {
    WaveHarness wave(8);
    ASSERT_TRUE(wave.build());
    const SpinBuilt b = findSpin(wave.serverController());
    ASSERT_EQ(b.enemies.size(), 56u);
    wave.onServer([&] {
        for (Enemy* e : b.enemies)
            if (!dynamic_cast<BarrierBase*>(e)) e->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    // Read after the birds' points are in and before the barriers go, so any points paid for the
    // barriers would show as a difference below.
    const int32_t scoreAfterKills = wave.serverScore();
    const WaveHarness::Departure d = wave.watchDeparture("_a6f0d82e");
    // A negative frame number fails here, before it could be taken for a time in the checks that
    // follow.
    ASSERT_GE(d.gone, 0);
    ASSERT_GE(d.ended, 0);
    EXPECT_EQ(d.fewestStanding, 14);
    // The departure is counted in frames and turned into seconds here; the upper bound leaves a
    // fifth of a second beyond the 2 s.
    EXPECT_GT(d.gone * GameRig::FRAME, 2.0);
    EXPECT_LT(d.gone * GameRig::FRAME, 2.2);
    EXPECT_EQ(wave.serverScore(), scoreAfterKills);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Sends the wave from a host with chosen variants and build counts. The index stays 8 throughout,
// so the later form in the first case comes from the variant and not from the index.
TEST(Wave2GridSpinFromAHost, AVariantAboveOneBuildsTheLaterFormANegativeOneOrASecondBuildEndsTheClientsGame) {
    // Each case is a label for the trace, the variant sent, how many times the build is sent, and
    // whether the client is expected to refuse it.
    const HostSentWave::BuildCase cases[] = {
        {"variant 2", 2, 1, false},
        {"variant -1", -1, 1, true},
        {"variant 0 built twice", 0, 2, true},
    };
    for (const HostSentWave::BuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostSentWave rig;
        ASSERT_TRUE(rig.make(8, 0x20973f65u));
        EXPECT_TRUE(rig.send({c.variant}, c.builds, c.bRefused));
        // A refused build ends the client's game, so the tree is looked at just for the accepted
        // one.
        if (!c.bRefused) {
            // The later form: 8 x 5 lattices, a saucer row and a row of Barrier5A3.
            const SpinBuilt b = findSpin(rig.clientController());
            ASSERT_EQ(b.lattices.size(), 2u);
            EXPECT_EQ(b.lattices[0]->knotsX, 8);
            EXPECT_EQ(b.lattices[0]->knotsY, 5);
            ASSERT_EQ(b.enemies.size(), 80u);
            int saucers = 0, barriers = 0;
            for (Enemy* e : b.enemies) {
                saucers += dynamic_cast<UfoSaucerChick*>(e) ? 1 : 0;
                barriers += dynamic_cast<Barrier5A3*>(e) ? 1 : 0;
            }
            EXPECT_EQ(saucers, 16);
            EXPECT_EQ(barriers, 16);
        }
        // The server is run on for a few ticks in every case: a client that refuses the build must
        // not bring the host's session down with it.
        for (int i = 0; i < 5; ++i) rig.tickServerRoot();
        EXPECT_EQ(rig.server->exitReason, NetRole::EXIT_NONE);
    }
}
