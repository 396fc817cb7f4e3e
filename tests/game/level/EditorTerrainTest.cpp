/*
 * Pins down how a terrain stores and edits its columns, each with an upper height in heights[0]
 * and a lower one in heights[1]. The first tests call a terrain directly, mostly from the level
 * start that flat gives it, and check sizes, clamping, hit tests and resizing. The editing tests
 * instead send focus, key and motion events through an EditWorld and read back the heights and
 * editRange, the first and last touched column of each edge. Within a test the ranges carry over
 * from step to step, so the order of the strokes matters.
 */
#include "game/level/EditorTerrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/object/Event.h"

#include "game/level/EditorLevel.h"
#include "game/level/EditorTerrainRPCs.h"
#include "support/EditWorld.h"
#include "support/LoggedEngine.h"

namespace {

// A level is being set up (but not edited) while the construct step runs.
struct ConstructScope {
    EditorLevel level;
    // The destructor sets theLevel to null and not back to an earlier value, so these scopes must
    // not be nested. Its body runs before the level member is destroyed, so theLevel does not
    // outlive the level.
    ConstructScope() { EditorLevel::theLevel = &level; }
    ~ConstructScope() { EditorLevel::theLevel = nullptr; }
};

// Columns 0..n-1 with the same two heights everywhere, segmentWidth w.
void flat(EditorTerrain& t, int32_t n, int32_t w, float top, float bottom) {
    t.local_resizeTerrain(n, w);
    for (int32_t i = 0; i < n; ++i) t.setHeights(i, top, bottom);
}

}  // namespace

TEST(EditorTerrain, ConstructionGivesTheWave) {
    LoggedEngine logged;
    ConstructScope scope;
    EditorTerrain terrain;
    TerrainConstructRPC::send(&terrain);
    EXPECT_EQ(terrain.segments, 256);
    EXPECT_EQ(terrain.segmentWidth, 32);
    // 256 columns have 255 gaps of 32 between them, which makes 8160. The columns are centred on
    // the terrain's position, so local x runs from -4080 to 4080.
    EXPECT_FLOAT_EQ(terrain.totalWidth, 8160.0f);
    EXPECT_EQ(terrain.getVertex(0, 0), Vector(-4080.0f, 700.0f, 0.0f));
    EXPECT_EQ(terrain.getVertex(0, 255).x, 4080.0f);
    EXPECT_NEAR(terrain.getVertex(0, 255).y, 700.0f, 0.001f);
    // The middle of columns 0 to 255 is 127.5, so no column lies exactly on it. Column 128 is half
    // a column past it, hence the wide tolerance.
    EXPECT_NEAR(terrain.heights[0][128], 100.0f, 0.1f);
    for (int32_t i = 0; i < 256; ++i) ASSERT_EQ(terrain.heights[1][i], 0.0f) << i;
    EXPECT_NEAR(terrain.totalHeight, 700.0f, 0.001f);
    // Columns outside the terrain are clamped.
    EXPECT_EQ(terrain.getVertex(0, 999), terrain.getVertex(0, 255));
    EXPECT_EQ(terrain.getVertex(1, -3), terrain.getVertex(1, 0));
}

TEST(EditorTerrain, HeightsKeepTheLowerEdgeBelowAndTheTotalHeight) {
    LoggedEngine logged;
    EditorTerrain terrain;
    flat(terrain, 8, 10, 100.0f, 80.0f);
    // -9999 leaves an edge's height as it was. The lower edge would thus stay at 80, but the new
    // upper height of 50 is below that, so it is pulled down to 50.
    terrain.setHeights(3, 50.0f, -9999.0f);
    EXPECT_EQ(terrain.heights[0][3], 50.0f);
    EXPECT_EQ(terrain.heights[1][3], 50.0f);

    struct Case {
        float bottom;
        float totalHeight;
    };
    // The total height reaches down to 0 at least: a bottom of -20 gives 100 + 20 = 120, while a
    // bottom of 10 still gives 100 and not 90.
    const Case cases[] = {{-20.0f, 120.0f}, {10.0f, 100.0f}};
    for (const Case& c : cases) {
        EditorTerrain t;
        flat(t, 8, 10, 100.0f, c.bottom);
        EXPECT_EQ(t.totalHeight, c.totalHeight) << c.bottom;
    }
}

TEST(EditorTerrain, BandTestsAndBounce) {
    LoggedEngine logged;
    EditorTerrain terrain;
    flat(terrain, 11, 10, 100.0f, -20.0f);  // x from -50 to 50
    struct Case {
        Vector point;
        bool inside;
    };
    const Case cases[] = {
        {{0.0f, 50.0f}, true},     {{0.0f, 100.0f}, false},  // on the upper edge: not inside
        {{0.0f, -20.0f}, false},   {{0.0f, 101.0f}, false},
        {{-50.0f, 0.0f}, true},    {{50.0f, 0.0f}, true},
        {{50.5f, 0.0f}, false},    {{-60.0f, 0.0f}, false},
    };
    // The band is open in y and closed in x: both heights themselves are outside, but the first
    // and last column at -50 and 50 still count as inside.
    for (const Case& c : cases) EXPECT_EQ(terrain.isPointOver(c.point), c.inside) << c.point.x << ", " << c.point.y;

    // On the upper edge a fall is a hit and turns upwards; a rise is none.
    Vector falling(0.0f, -10.0f, 0.0f);
    // The vector is both input and output. On flat ground the normal points straight up, so (0,
    // -10) is mirrored to (0, 10); when the call returns false the vector stays unchanged.
    EXPECT_TRUE(terrain.getHeightAt(&falling, Vector(0.0f, 100.0f)));
    EXPECT_NEAR(falling.x, 0.0f, 1e-5f);
    EXPECT_NEAR(falling.y, 10.0f, 1e-5f);
    Vector rising(0.0f, 10.0f, 0.0f);
    EXPECT_FALSE(terrain.getHeightAt(&rising, Vector(0.0f, 100.0f)));
    EXPECT_EQ(rising, Vector(0.0f, 10.0f, 0.0f));

    // A moved terrain answers in world coordinates.
    terrain.position = Vector(1000.0f, 0.0f, 0.0f);
    terrain.updateVisuals();
    EXPECT_TRUE(terrain.isPointOver(Vector(1000.0f, 50.0f)));
    EXPECT_FALSE(terrain.isPointOver(Vector(0.0f, 50.0f)));
    // Local x 25 lies 75 right of the first column, and 75 / 10 = 7.5 is rounded down to column 7.
    // A point far to the right gets the last column, 10.
    EXPECT_EQ(terrain.getSegmentIndexAt(Vector(1000.0f + 25.0f, 0.0f)), 7);
    EXPECT_EQ(terrain.getSegmentIndexAt(Vector(5000.0f, 0.0f)), 10);
    EXPECT_EQ(terrain.getVertexWorld(0, 0), Vector(950.0f, 100.0f, 0.0f));
}

TEST(EditorTerrain, ResizeKeepsColumnsAndFillsNewOnes) {
    LoggedEngine logged;
    EditorTerrain terrain;
    flat(terrain, 256, 32, 500.0f, 40.0f);
    terrain.local_resizeTerrain(100, 32);
    EXPECT_EQ(terrain.segments, 100);
    EXPECT_EQ(terrain.heights[0][99], 500.0f);
    EXPECT_EQ(terrain.heights[1][99], 40.0f);
    terrain.local_resizeTerrain(300, 32);
    EXPECT_EQ(terrain.heights[0][99], 500.0f);
    // Columns 0 to 99 survive both resizes. The added ones start at 256 above and 0 below with an
    // upward normal, whatever heights the old columns had.
    EXPECT_EQ(terrain.heights[0][100], 256.0f);
    EXPECT_EQ(terrain.heights[1][299], 0.0f);
    EXPECT_EQ(terrain.normals[0][299], Vector(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(terrain.totalWidth, 9568.0f);
    terrain.local_resizeTerrain(0, 0);
    EXPECT_EQ(terrain.segments, 0);
    EXPECT_EQ(terrain.heights[0], nullptr);
    // Without columns nothing is inside and columns are 0.
    EXPECT_FALSE(terrain.isPointOver(Vector()));
    // A result of 0 is therefore no proof that column 0 exists; segments tells that.
    EXPECT_EQ(terrain.getSegmentIndexAt(Vector(10.0f, 0.0f)), 0);
}

TEST(EditorTerrain, OneColumnIsTestedAgainstItself) {
    LoggedEngine logged;
    EditorTerrain terrain;
    flat(terrain, 1, 32, 10.0f, -10.0f);
    // A single column has no width, so only its own x of 0 can be inside.
    EXPECT_TRUE(terrain.isPointOver(Vector(0.0f, 0.0f)));
    EXPECT_FALSE(terrain.isPointOver(Vector(1.0f, 0.0f)));
    EXPECT_EQ(terrain.getSegmentIndexAt(Vector()), 0);
}

namespace {

// A terrain of 32 columns 32 apart at (1000, 0) in a level being edited:
// column c lies at world x 504 + 32 c (local 32 c - 496).
EditorTerrain* editedTerrain(EditWorld& world) {
    auto* terrain = world.place<EditorTerrain>(1000, 0);
    flat(*terrain, 32, 32, 200, 0);
    // Gaining the focus resets both ranges to 999999 and -1, which stand for none: the first
    // column touched is below the one and above the other, so it becomes both start and end.
    world.send(terrain, EVENT_FOCUS_GAINED);
    return terrain;
}

// The world x a little right of column c.
float terrainColumnX(int c) { return 504.0f + 32.0f * static_cast<float>(c) + 5.0f; }

}  // namespace

TEST(EditorTerrainEditing, DragStrokesSetEdgesAndRanges) {
    EditWorld world;
    EditorTerrain* terrain = editedTerrain(world);
    EXPECT_EQ(terrain->editRange[0][0], 999999);
    EXPECT_EQ(terrain->editRange[0][1], -1);
    // A from column 20 at y 400 back to column 10 at y 300: a straight line.
    world.motion(terrain, {terrainColumnX(20), 400, 0}, {terrainColumnX(10), 300, 0}, {DIK_A});
    for (int c = 9; c <= 21; ++c) {
        SCOPED_TRACE(c);
        // The stroke rises by 100 over ten columns, so column 15 gets 300 + 10 * 5 = 350. Columns
        // 9 and 21 just outside must keep 200.
        const float expected = c < 10 || c > 20 ? 200.0f : 300.0f + 10.0f * static_cast<float>(c - 10);
        EXPECT_NEAR(terrain->heights[0][c], expected, 1e-3f);
    }
    EXPECT_EQ(terrain->editRange[0][0], 10);
    EXPECT_EQ(terrain->editRange[0][1], 20);
    EXPECT_EQ(terrain->editRange[1][0], 999999);
    // Z above the upper edge keeps the lower edge at the upper one.
    world.motion(terrain, {terrainColumnX(3), 500, 0}, {terrainColumnX(3), 500, 0}, {DIK_Z});
    EXPECT_EQ(terrain->heights[1][3], 200.0f);
    EXPECT_EQ(terrain->heights[0][3], 200.0f);
    world.motion(terrain, {terrainColumnX(4), -70, 0}, {terrainColumnX(4), -70, 0}, {DIK_Z});
    EXPECT_EQ(terrain->heights[1][4], -70.0f);
    EXPECT_EQ(terrain->editRange[1][0], 3);
    EXPECT_EQ(terrain->editRange[1][1], 4);
    // D only widens both ranges.
    world.motion(terrain, {terrainColumnX(25), 0, 0}, {terrainColumnX(27), 0, 0}, {DIK_D});
    // The upper range grows from 10..20 to 10..27 and the lower one from 3..4 to 3..27.
    EXPECT_EQ(terrain->editRange[0][1], 27);
    EXPECT_EQ(terrain->editRange[1][1], 27);
    EXPECT_EQ(terrain->heights[0][26], 200.0f);
    // Shift+D and a new focus clear them.
    world.key(terrain, {DIK_D}, 1);
    EXPECT_EQ(terrain->editRange[0][0], 999999);
    EXPECT_EQ(terrain->editRange[1][1], -1);
    world.motion(terrain, {terrainColumnX(5), 0, 0}, {terrainColumnX(5), 0, 0}, {DIK_D});
    world.send(terrain, EVENT_FOCUS_GAINED);
    EXPECT_EQ(terrain->editRange[1][0], 999999);
}

TEST(EditorTerrainEditing, SmoothingSpreadsFromLeftToRight) {
    EditWorld world;
    auto* terrain = world.place<EditorTerrain>(0, 0);
    flat(*terrain, 5, 32, 0, -100);
    terrain->setHeights(2, 100, -9999);
    terrain->editRange[0][0] = 1;
    terrain->editRange[0][1] = 3;
    terrain->editRange[1][0] = 999999;
    terrain->editRange[1][1] = -1;
    world.key(terrain, {DIK_S});
    // Each column becomes the mean of its two neighbours, and the left one is already smoothed:
    // column 1 is (0 + 100) / 2 = 50, column 2 (50 + 0) / 2 = 25, column 3 (25 + 0) / 2 = 12.5.
    // The pass then widens the range by one column on both sides.
    const float once[] = {0, 50, 25, 12.5f, 0};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(terrain->heights[0][c], once[c]);
    EXPECT_EQ(terrain->editRange[0][0], 0);
    EXPECT_EQ(terrain->editRange[0][1], 4);
    EXPECT_EQ(terrain->heights[1][2], -100.0f);
    // Held S repeats once its delay ran out, not before.
    world.hold({DIK_S});
    world.send(terrain, EVENT_KEY);
    EXPECT_EQ(terrain->heights[0][1], 50.0f);
    world.input->repeatTimer = 0;
    world.send(terrain, EVENT_KEY);
    // The second pass gives column 1 (0 + 25) / 2 = 12.5; the end column 0 keeps its height
    // although the range now includes it.
    EXPECT_EQ(terrain->heights[0][1], 12.5f);
    // Ctrl+S smooths the lower edge too, though its range was none.
    terrain->setHeights(2, -9999, -300);
    world.key(terrain, {DIK_S}, 2);
    EXPECT_EQ(terrain->heights[1][1], -200.0f);
    // The upper range's start moved from 1 to 0, -1 and -2 over the three passes, and the lower
    // range ends with the same start. Range ends may thus lie outside the columns.
    EXPECT_EQ(terrain->editRange[1][0], -2);
}

TEST(EditorTerrainEditing, KeysOnlyWhileEditing) {
    EditWorld game(false);
    EditorTerrain terrain;
    flat(terrain, 5, 32, 0, -100);
    terrain.setHeights(2, 100, -9999);
    terrain.editRange[0][1] = 4;
    // Column 1 lies between heights 0 and 100, so a smoothing pass over it would lift it to 50.
    game.key(&terrain, {DIK_S});
    EXPECT_EQ(terrain.heights[0][1], 0.0f);
}

TEST(EditorTerrainEditing, OutlineRunsAlongTheTopAndBackAlongTheBottom) {
    LoggedEngine logged;
    EditorTerrain terrain;
    flat(terrain, 3, 10, 50, -5);
    const std::vector<Vertex> outline = terrain.outlineVertices();
    ASSERT_EQ(outline.size(), 6u);
    // The bottom runs from right to left so that the six points form one closed walk around the
    // terrain. The two edges differ in colour, white above and grey below.
    const float xs[] = {-10, 0, 10, 10, 0, -10};
    const float ys[] = {50, 50, 50, -5, -5, -5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(outline[i].x, xs[i]);
        EXPECT_EQ(outline[i].y, ys[i]);
        EXPECT_EQ(outline[i].color, i < 3 ? 0xffffffffu : 0xff808080u);
    }
}
