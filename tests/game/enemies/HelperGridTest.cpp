/*
 * Drives single grids through their local_ calls and checks knots, headings and effect phases
 * against values worked out by hand. A grid is given its size and options first and is then laid
 * out by local_rebuild, or run by tick in the phase test. The wave and ripple tests lay a plain
 * grid beside the changed one and subtract knot by knot, which leaves the effect alone. Only the
 * editor test needs a whole game, since the settings are looked up in the level its server loaded.
 * Elsewhere the logged engine is declared before the grids, so it outlives them.
 */
#include "game/enemies/HelperGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/level/EditorHelperGrid.h"
#include "game/level/EditorLevel.h"
#include "support/GameRig.h"
#include "support/ExpectVector.h"
#include "support/LoggedEngine.h"

namespace {

Vector knot(HelperGrid& grid, int c, int r, float* heading = nullptr) {
    return grid.getKnotPosition(c, r, heading, true);
}

// Row by row, the knot of column c and row r at r * knotsX + c. The ripple test counts on this
// order to find the centre knot.
std::vector<Vector> allKnots(HelperGrid& grid) {
    std::vector<Vector> out;
    for (int r = 0; r < grid.knotsY; ++r)
        for (int c = 0; c < grid.knotsX; ++c) out.push_back(knot(grid, c, r));
    return out;
}

// Measured in the plane; z is left out.
float distance(const Vector& a, const Vector& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// A rectangle is centred on the grid's place: a width of 60 gives x from -30 to 30, a height of 50
// gives y from 25 down to -25, with row 0 at the top.
TEST(HelperGrid, RectangleCornersFirstRowFirst) {
    LoggedEngine logged;
    HelperGrid grid;
    EXPECT_FALSE(grid.bCountedInStatistics);
    EXPECT_FALSE(grid.bBlocksWaveEnd);
    grid.local_setGridSize(nullptr, 2, 2, 60, 50);
    grid.local_rebuild();
    expectNear(knot(grid, 0, 0), {-30, 25, 0});
    expectNear(knot(grid, 1, 0), {30, 25, 0});
    expectNear(knot(grid, 0, 1), {-30, -25, 0});
    expectNear(knot(grid, 1, 1), {30, -25, 0});
    // Clamped to the nearest edge knot.
    expectNear(knot(grid, -3, 0), {-30, 25, 0});
    expectNear(knot(grid, 1, 99), {30, -25, 0});
    // Column and row are clamped each for itself: 7 becomes 1 and -7 becomes 0, which is the top
    // right corner.
    expectNear(knot(grid, 7, -7), {30, 25, 0});
}

TEST(HelperGrid, BeforeTheFirstLayoutAnswersTheOrigin) {
    LoggedEngine logged;
    HelperGrid grid;
    grid.local_setGridSize(nullptr, 1, 5, 60, 50);
    grid.local_rebuild();  // below 2 x 2: nothing
    // Starts off zero, so the zero read below proves that the call wrote the heading even with no
    // lattice to read.
    float heading = 9;
    expectNear(grid.getKnotPosition(2, 2, &heading, true), {0, 0, 0});
    EXPECT_EQ(heading, 0.0f);
}

// Five columns make four steps round the circle, 90 degrees each, so column 1 points along +y,
// column 2 along -x, and column 4 is back on column 0. The radii, not the 100 x 100 size, place
// the knots.
TEST(HelperGrid, RingShowsOneSpokeFewerThanColumns) {
    LoggedEngine logged;
    HelperGrid grid;
    grid.local_setGridSize(nullptr, 5, 3, 100, 100);
    grid.local_setRadialGrid(10, 100);
    grid.local_rebuild();
    // The first and last columns coincide: four spokes.
    for (int r = 0; r < 3; ++r) expectNear(knot(grid, 0, r), knot(grid, 4, r), 1e-3f);
    // Outer radius on the first row, inner on the last.
    expectNear(knot(grid, 0, 0), {100, 0, 0});
    // The middle of three rows lies halfway between the radii: 100 - 90 / 2 = 55.
    expectNear(knot(grid, 0, 1), {55, 0, 0});
    expectNear(knot(grid, 0, 2), {10, 0, 0});
    expectNear(knot(grid, 1, 0), {0, 100, 0}, 1e-3f);
    expectNear(knot(grid, 2, 2), {-10, 0, 0}, 1e-3f);
}

// Headings follow the lattice's own lines: 0 along a row towards higher columns, PI / 2 up a
// column, because row 0 has the greatest y. Inverting turns them by half a circle. The last column
// and the outer rows have a neighbour on one side only and must still give the direction of the
// rest.
TEST(HelperGrid, EdgeHeadings) {
    LoggedEngine logged;
    struct Case {
        const char* name;
        bool bColumnMajor, bInvert;
        int column, row;
        float expected;
    };
    const Case cases[] = {
        {"row direction at the first column", false, false, 0, 1, 0},
        {"row direction at the last column", false, false, 3, 1, 0},
        {"row direction inverted", false, true, 3, 0, PI},
        {"column: from the last row to the first", true, false, 1, 0, PI / 2},
        {"column at the last row", true, false, 1, 2, PI / 2},
        {"column inverted", true, true, 2, 1, -PI / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelperGrid grid;
        grid.local_setGridSize(nullptr, 4, 3, 90, 40);
        grid.local_setKnotOrientation(c.bColumnMajor, c.bInvert);
        grid.local_rebuild();
        float heading = 99;
        knot(grid, c.column, c.row, &heading);
        // PI and -PI are the same direction, so for an expected PI only the size is compared; the
        // other cases check the sign as well.
        EXPECT_NEAR(std::fabs(heading), std::fabs(c.expected), 1e-5f);
        if (c.expected != PI) {
            EXPECT_NEAR(heading, c.expected, 1e-5f);
        }
    }
}

TEST(HelperGrid, WaveWithoutCyclesMovesAllKnotsAlike) {
    LoggedEngine logged;
    HelperGrid still, waved;
    for (HelperGrid* g : {&still, &waved}) g->local_setGridSize(nullptr, 4, 3, 90, 40);
    // With both cycle counts at 0 and the four intensity pairs alike, nothing varies from knot to
    // knot. No tick follows, so the phase is still the 0.5 given here.
    waved.local_setWaveEffect(1.0, 0.5f, 20, 0, 0, {2, 1}, {2, 1}, {2, 1}, {2, 1});
    for (HelperGrid* g : {&still, &waved}) g->local_rebuild();
    const std::vector<Vector> a = allKnots(still), b = allKnots(waved);
    // The whole lattice circles: each knot by (amplitude x intensity) at the phase.
    const Vector shift(20 * 2 * std::cos(0.5f), 20 * 1 * std::sin(0.5f), 0);
    for (size_t i = 0; i < a.size(); ++i) expectNear(b[i] - a[i], shift, 1e-3f);
}

TEST(HelperGrid, RippleDirections) {
    LoggedEngine logged;
    struct Case {
        const char* name;
        bool bPositiveOnly;
        bool bSomeInwards;
    };
    const Case cases[] = {{"positive only never pulls inwards", true, false}, {"in and out", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool bInwards = false;
        // Sixteen starting phases, PI / 8 apart, go once round the circle, so crests and troughs
        // both pass over the knots. Each phase gets fresh grids.
        for (int step = 0; step < 16; ++step) {
            HelperGrid still, rippled;
            for (HelperGrid* g : {&still, &rippled}) g->local_setGridSize(nullptr, 5, 5, 200, 200);
            rippled.local_setRadialWaveEffect(1.0, {0, 0, 0}, step * PI / 8, 10, 20, -1, c.bPositiveOnly);
            for (HelperGrid* g : {&still, &rippled}) g->local_rebuild();
            const std::vector<Vector> a = allKnots(still), b = allKnots(rippled);
            for (size_t i = 0; i < a.size(); ++i) {
                const float before = distance(a[i], {0, 0, 0}), after = distance(b[i], {0, 0, 0});
                // One knot pulled inwards at one phase is enough to set this. The margin keeps
                // rounding from counting as a pull.
                if (after < before - 1e-3f) bInwards = true;
                if (c.bPositiveOnly) {
                    EXPECT_GE(after, before - 1e-3f);
                }
            }
            // The centre knot has no direction and stays.
            expectNear(b[12], {0, 0, 0});
        }
        EXPECT_EQ(bInwards, c.bSomeInwards);
    }
}

// Each tick adds PI * 0.01 to the phase. After 100 ticks the wave stands at 0.25 + PI, after 200
// it has gained a full 2 PI and is back at 0.25. The ripple returns to its own start, 0.5, in the
// same time.
TEST(HelperGrid, TimeFactorPiWrapsEveryTwoSeconds) {
    LoggedEngine logged;
    HelperGrid grid;
    grid.local_setGridSize(nullptr, 3, 3, 100, 100);
    grid.local_setWaveEffect(PI, 0.25f, 10, 1, 1, {1, 1}, {1, 1}, {1, 1}, {1, 1});
    grid.local_setRadialWaveEffect(PI, {0, 0, 0}, 0.5f, 10, 100, -1, true);
    for (int i = 1; i <= 200; ++i) {
        grid.tick(i * 0.01, 0.01);
        ASSERT_GE(grid.postEffectWaveLocal_phase, 0.0f);
        // The bound is 2 PI as a float and is itself excluded: a phase that reaches it must
        // already have wrapped.
        ASSERT_LT(grid.postEffectWaveLocal_phase, 6.2831855f);
        if (i == 100) {
            EXPECT_NEAR(grid.postEffectWaveLocal_phase, 0.25f + PI, 1e-4f);
        }
    }
    EXPECT_NEAR(grid.postEffectWaveLocal_phase, 0.25f, 1e-4f);
    EXPECT_NEAR(grid.postEffectRippleLocal_phase, 0.5f, 1e-4f);
}

TEST(HelperGrid, EditorSettings) {
    // The editor grid lives in the miscList of the level the server's game loaded.
    GameRig rig;
    EditorLevel level;
    level.local_buildLevelStructure();
    EditorHelperGrid* editorGrid = new EditorHelperGrid();
    editorGrid->editorObjectUID = 12;
    editorGrid->knotsX = 3;
    editorGrid->knotsY = 2;
    editorGrid->gridWidth = 80;
    editorGrid->gridHeight = 20;
    editorGrid->bRadialGrid = true;
    editorGrid->radialGridRadiusInner = 5;
    editorGrid->radialGridRadiusOuter = 50;
    editorGrid->postEffectWaveLocal_bEnable = true;
    editorGrid->postEffectWaveLocal_amplitude = 7;
    editorGrid->thicknessBulge_bEnable = true;
    editorGrid->thicknessBulge_sineAmplitude = -0.5f;
    editorGrid->deformBezierAlignment = 0.25f;
    level.miscList->appendChild(editorGrid);
    // The loader gets the address of a local level, which is destroyed before the rig; setting
    // nullptr further down takes it out in time.
    rig.serverController()->getSceneryLoader().setLevel(&level);

    HelperGrid grid;
    rig.onServer([&] { grid.local_applyEditorSettings(12); });
    EXPECT_EQ(grid.knotsX, 3);
    EXPECT_EQ(grid.gridWidth, 80.0f);
    EXPECT_TRUE(grid.bRadialGrid);
    EXPECT_EQ(grid.radialGridRadiusOuter, 50.0f);
    EXPECT_TRUE(grid.postEffectWaveLocal_bEnable);
    EXPECT_EQ(grid.postEffectWaveLocal_amplitude, 7.0f);
    // Ripple and off-centre were not enabled on the editor grid, so they must stay off while wave
    // and bulge come on.
    EXPECT_FALSE(grid.postEffectRippleLocal_bEnable);
    EXPECT_FALSE(grid.thicknessOffCenter_bEnable);
    EXPECT_TRUE(grid.thicknessBulge_bEnable);
    EXPECT_EQ(grid.thicknessBulge_sineAmplitude, -0.5f);
    EXPECT_EQ(grid.deformBezierAlignment, 0.25f);
    EXPECT_TRUE(grid.bBuilt);

    // A UID that names no editor grid changes nothing.
    HelperGrid other;
    rig.onServer([&] { other.local_applyEditorSettings(13); });
    EXPECT_EQ(other.knotsX, 0);
    EXPECT_FALSE(other.bBuilt);
    EXPECT_NE(rig.readLog().find("no editor grid with UID 13"), std::string::npos);
    // Nor does any UID without a loaded level.
    rig.serverController()->getSceneryLoader().setLevel(nullptr);
    // UID 12 was found above, so only the absent level can make this lookup fail.
    rig.onServer([&] { other.local_applyEditorSettings(12); });
    EXPECT_EQ(other.knotsX, 0);
}
