// The swimming wave at index 22: ten fish-shaped schools on lattices of
// random size, released one at a time, swimming across alternately from
// the right and from the left; a school reaching the far side takes its
// survivors off, which spoils the clean sweep.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezierOffset.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"
#include "game/wavescripts/WaveSwimming5.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Raw pointers into the server's object tree, owning nothing, so they are good only while the
// wave's objects live. A slot stays null when the tree doesn't have the expected shape, which lets
// the tests report the mismatch.
struct School {
    EnemyGroup* school = nullptr;
    EnemyGroup* fish = nullptr;
    HelperGrid* lattice = nullptr;
    std::vector<Enemy*> birds;
};

// Resolves the tree without asserting. The enemies layer must hold exactly one child and it must
// be a GroupDelay; otherwise *release comes back null with an empty list. Callers therefore check
// *release or the list size before using an entry.
std::vector<School> findSchools(GameController* gc, GroupDelay** release) {
    std::vector<School> out;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    *release = top.size() == 1 ? dynamic_cast<GroupDelay*>(top[0]) : nullptr;
    if (!*release) return out;
    // Passing pReserve along with the group brings in the schools still waiting for release, so
    // all ten can be examined right after the build.
    for (OqaBase* o : WaveTree::members(*release, (*release)->pReserve.get())) {
        School s;
        s.school = dynamic_cast<EnemyGroup*>(o);
        const std::vector<OqaBase*> parts = WaveTree::children(o);
        // Child order matters: the fish group comes first and its lattice second. With any other
        // number of children both stay null and no birds are collected.
        if (parts.size() == 2) {
            s.fish = dynamic_cast<EnemyGroup*>(parts[0]);
            s.lattice = dynamic_cast<HelperGrid*>(parts[1]);
        }
        // A child that is not an Enemy is stored as null rather than skipped, so the positions in
        // birds still match the creation order that the knot index relies on.
        if (s.fish)
            for (OqaBase* bird : WaveTree::children(s.fish)) s.birds.push_back(dynamic_cast<Enemy*>(bird));
        out.push_back(s);
    }
    return out;
}

// On the 800-wide field, by columns: knots, and the first and last x of a
// school swimming to the right (1.1 half-widths plus half the lattice out,
// steps of 100, the last the first beyond the far limit).
struct PathCase {
    int32_t columns;
    size_t knots;
    float firstX;
    float lastX;
};
// Worked for 3 columns: 440 + 120 / 2 = 500, so the knots start at -500. The eleventh lands on
// 500, exactly the far limit and not beyond it, so a twelfth at 600 is needed. With 2 columns the
// limit is 470, and the eleventh knot at 530 is already past it.
const PathCase kPathCases[] = {{2, 11, -470.0f, 530.0f}, {3, 12, -500.0f, 600.0f}, {4, 12, -530.0f, 570.0f},
                               {5, 13, -560.0f, 640.0f}, {6, 13, -590.0f, 610.0f}, {7, 14, -620.0f, 680.0f},
                               {8, 15, -650.0f, 750.0f}};

// Returns a pointer into the constant table, or null for a column count outside 2 to 8, so a
// lattice of unexpected width fails an assertion instead of matching a wrong row.
const PathCase* pathCase(int32_t columns) {
    for (const PathCase& c : kPathCases)
        if (c.columns == columns) return &c;
    return nullptr;
}

}  // namespace

// Calls the path helpers directly, with no wave built. The base height passed is 30, so the knots
// must alternate between 20 and 40, starting low.
TEST(WaveSwimming5, PathsRunFromBeyondOneSideToTheFirstKnotBeyondTheOtherWrigglingTenUnits) {
    for (const PathCase& c : kPathCases)
        for (float s : {1.0f, -1.0f}) {
            SCOPED_TRACE(testing::Message() << c.columns << " columns, direction " << s);
            const std::vector<Vector> knots = WaveSwimming5::pathKnots(800.0f, c.columns, s, 30.0f);
            ASSERT_EQ(knots.size(), c.knots);
            for (size_t k = 0; k < knots.size(); ++k) {
                // Direction only mirrors x; the wriggle in y is the same both ways. Exact
                // comparison works because these coordinates are whole numbers that a float holds
                // without rounding.
                EXPECT_EQ(knots[k].x, s * (c.firstX + 100.0f * static_cast<float>(k))) << k;
                EXPECT_EQ(knots[k].y, k % 2 == 0 ? 20.0f : 40.0f) << k;
                EXPECT_EQ(knots[k].z, 0.0f);
            }
            EXPECT_EQ(knots.back().x, s * c.lastX);
        }
    // Control offsets a sixth of a quarter width, along the way.
    EXPECT_FLOAT_EQ(WaveSwimming5::pathControl(800.0f, 1.0f).x, 33.3f);
    // EXPECT_FLOAT_EQ allows just four units in the last place, so the factor behind 33.3 is a
    // rounded one: an exact 200 / 6 = 33.333 would fail here.
    EXPECT_FLOAT_EQ(WaveSwimming5::pathControl(800.0f, -1.0f).x, -33.3f);
    EXPECT_EQ(WaveSwimming5::pathControl(800.0f, 1.0f).y, 0.0f);
    // A field far too narrow for its lattice stops at 999 knots.
    EXPECT_EQ(WaveSwimming5::pathKnots(0.08f, 8, 1.0f, 0.0f).size(), 999u);
}

// Lattice sizes and heights are drawn at random, so the test checks their ranges, then reads the
// drawn size back and derives the path, bird count and knot indices from it.
TEST(WaveSwimming5, BuildsTenFishSchoolsAlternatingSidesInOneReleaseGroup) {
    WaveHarness wave(22);
    ASSERT_TRUE(wave.build());
    for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0xc6311e53u);
        EXPECT_EQ(w->introLine2, 1508);
        EXPECT_TRUE(w->bCleanSweep);
        EXPECT_EQ(w->zoom, 1.0f);
    }
    GroupDelay* release = nullptr;
    const std::vector<School> schools = findSchools(wave.serverController(), &release);
    ASSERT_NE(release, nullptr);
    EXPECT_EQ(release->batchCount, 1);
    EXPECT_TRUE(release->bForceSpawnIfEmpty);
    EXPECT_EQ(release->separationDelayMin, 1.0);
    EXPECT_EQ(release->separationDelayMax, 8.0);
    ASSERT_EQ(schools.size(), 10u);
    for (size_t i = 0; i < schools.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "school " << i);
        const School& s = schools[i];
        // Catches the nulls findSchools leaves for a malformed school before anything below
        // dereferences them.
        ASSERT_TRUE(s.school && s.fish && s.lattice);
        const HelperGrid* g = s.lattice;
        const int32_t kx = g->knotsX, ky = g->knotsY;
        EXPECT_GE(kx, 2);
        EXPECT_LE(kx, 8);
        EXPECT_GE(ky, 2);
        EXPECT_LE(ky, 4);
        // Width counts the gaps between knots, not the knots: 8 columns at 60 give 420, and 4 rows
        // at 50 give 150.
        EXPECT_EQ(g->gridWidth, 60.0f * static_cast<float>(kx - 1));
        EXPECT_EQ(g->gridHeight, 50.0f * static_cast<float>(ky - 1));
        EXPECT_TRUE(g->thicknessBulge_bEnable);
        EXPECT_EQ(g->thicknessBulge_leftValue, 0.6f);
        EXPECT_EQ(g->thicknessBulge_rightValue, 0.6f);
        EXPECT_EQ(g->thicknessBulge_sineAmplitude, 0.5f);
        EXPECT_EQ(g->servedGroup.get(), s.fish);
        const Navigator* nav = g->navigator.get();
        EXPECT_EQ(nav->orientation, 0);
        const std::vector<NavCommand*> steps = WaveTree::childrenOf<NavCommand>(nav);
        // The swim has to come before the NavKill, since the school is to be taken off at the end
        // of its path and not at the start.
        ASSERT_EQ(steps.size(), 2u);
        const auto* path = dynamic_cast<const NavGotoBezierOffset*>(steps[0]);
        ASSERT_NE(path, nullptr);
        EXPECT_NE(dynamic_cast<NavKill*>(steps[1]), nullptr);
        EXPECT_TRUE(path->bTimeBased);
        // A time-based speed is the share of the path covered per second, so 0.0625 means 16 s for
        // the crossing, whatever the number of knots.
        EXPECT_EQ(path->speed, 0.0625f);
        EXPECT_EQ(path->curveEasing, 11);
        EXPECT_EQ(path->offCenterInterpolation, 0);
        // Even schools from the right, odd ones from the left; heights in
        // [-60, 120), 10 below on the first knot.
        const PathCase* expected = pathCase(kx);
        ASSERT_NE(expected, nullptr);
        // The table describes a swim to the right, so -1 mirrors it: a 2-column school 0 starts at
        // 470 and ends at -530.
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        ASSERT_EQ(path->path.getSegmentCount() + 1, static_cast<int32_t>(expected->knots));
        Vector first, last, control;
        path->path.getKnot(0, &first, &control);
        path->path.getKnot(path->path.getSegmentCount(), &last, nullptr);
        EXPECT_EQ(first.x, side * expected->firstX);
        EXPECT_EQ(last.x, side * expected->lastX);
        EXPECT_GE(first.y + 10.0f, -60.0f);
        EXPECT_LT(first.y + 10.0f, 120.0f);
        EXPECT_FLOAT_EQ(control.x, side * 33.3f);
        // Column by column: chicks at both ends, chickens inside with body
        // frames -2 c, looking at the player; each glued to its knot.
        ASSERT_EQ(s.birds.size(), static_cast<size_t>(kx * ky));
        for (int32_t c = 0; c < kx; ++c)
            for (int32_t r = 0; r < ky; ++r) {
                SCOPED_TRACE(testing::Message() << "knot " << c << "," << r);
                Enemy* bird = s.birds[static_cast<size_t>(c * ky + r)];
                // With 2 columns both are ends, so such a school is all chicks and the chicken
                // branch is not entered.
                if (c == 0 || c == kx - 1) {
                    EXPECT_EQ(bird->getRuntimeClass()->classID, 0x04f73d02u);
                } else {
                    const auto* chicken = dynamic_cast<Razizor*>(bird);
                    ASSERT_NE(chicken, nullptr);
                    EXPECT_EQ(chicken->getRuntimeClass()->classID, 0x1fba92f5u);
                    EXPECT_EQ(chicken->bodyStyle, 0);
                    EXPECT_EQ(chicken->bodyFrame, -2 * c);
                    EXPECT_EQ(chicken->lookMode, 2);
                }
                const NavGlueToGrid* glue = WaveTree::command<NavGlueToGrid>(bird->navigator.get());
                ASSERT_NE(glue, nullptr);
                // The glue must point at this school's own lattice; knot numbers alone would also
                // match a bird attached to another school.
                EXPECT_EQ(glue->pGrid.get(), g);
                EXPECT_EQ(glue->knotX, c);
                EXPECT_EQ(glue->knotY, r);
                EXPECT_FALSE(glue->bUseLocalCoordinates);
            }
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveSwimming5, ASchoolReachingTheFarSideTakesItsFishWithoutPoints) {
    struct Case {
        bool bSpareOne;
        bool bPaid;
    };
    // The two runs differ by one bird, so the lost bonus can be put down to the survivor alone.
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.bSpareOne ? "one carried off" : "all shot");
        WaveHarness wave(22);
        ASSERT_TRUE(wave.build());
        GroupDelay* release = nullptr;
        const std::vector<School> schools = findSchools(wave.serverController(), &release);
        ASSERT_EQ(schools.size(), 10u);
        int birds = 0;
        // The total varies with the random lattices and has to be taken now, while the birds still
        // exist.
        for (const School& s : schools) birds += static_cast<int>(s.birds.size());
        // The last school's first chick swims through and off.
        const int32_t spared = schools[9].birds[0]->objectUID;
        if (c.bSpareOne) wave.spared.insert(spared);
        ASSERT_TRUE(wave.killUntilEnd(6000));
        EXPECT_EQ(wave.kills, c.bSpareOne ? birds - 1 : birds);
        EXPECT_EQ(wave.bCleanSweepPaid, c.bPaid);
        // Looked up by the id saved before the run, because the chick's pointer may no longer be
        // valid. Null shows that it left the field although nobody shot it.
        EXPECT_EQ(GameRig::twin<Enemy>(wave.server, spared), nullptr);
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
        EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}
