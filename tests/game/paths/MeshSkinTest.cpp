/*
 * Checks a picture stretched over a lattice of knots that can be laid out straight, as an arc, as
 * a ring or along a path. The lattice is sized first, then given its picture size and texture
 * range; column scales and offsets are set before a layout uses them, and waves move the knots
 * afterwards. Building the strips last copies the knots into the vertex buffer. Knots are
 * addressed by row, then column, with row 0 at the top. Picture points are measured from the
 * picture's centre, while a straight layout starts with column 0 at x = 0.
 */
#include "game/paths/MeshSkin.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "game/level/EditorBezierPath.h"
#include "support/EditorPathKnots.h"
#include "game/paths/BezierPath.h"
#include "support/ExpectFatal.h"
#include "support/ExpectVector.h"
#include "support/LoggedEngine.h"

namespace {

// A lattice of the given size over a picture of w x h, laid out straight.
void makeRectangle(MeshSkin& mesh, int nx, int ny, float w, float h) {
    // The order matters: init creates the knots, setSize gives them texture coordinates and the
    // picture size, and the layout places them. Passing -1 for both lengths takes the size from
    // setSize.
    mesh.init(nx, ny);
    mesh.setSize(w, h);
    mesh.layoutRectangle(-1, -1);
}

}  // namespace

TEST(MeshSkin, RectangleLayout) {
    LoggedEngine logged;
    MeshSkin mesh;
    makeRectangle(mesh, 3, 2, 200, 40);
    // Three columns over 200 units are 100 apart. The two rows lie half the height, 20, above and
    // below the centre line.
    expectNear(mesh.knotPosition(0, 0), {0, 20, 0});
    expectNear(mesh.knotPosition(0, 2), {200, 20, 0});
    expectNear(mesh.knotPosition(1, 1), {100, -20, 0});
    expectNear(mesh.centre, {100, 0, 0});
    expectNear(mesh.origin, {100, 0, 0});
    EXPECT_EQ(mesh.size.width, 200.0f);
    EXPECT_EQ(mesh.size.height, 40.0f);
    // Texture coordinates and colour from setSize.
    EXPECT_EQ(mesh.knotAt(1, 2).u, 1.0f);
    EXPECT_EQ(mesh.knotAt(1, 2).v, 1.0f);
    // The middle of three columns has u = 1 / 2.
    EXPECT_EQ(mesh.knotAt(0, 1).u, 0.5f);
    EXPECT_EQ(mesh.knotAt(0, 1).color, 0xffffffffu);
}

TEST(MeshSkin, InitTwiceKeepsKnotsAndResetsColumns) {
    LoggedEngine logged;
    MeshSkin mesh;
    makeRectangle(mesh, 6, 6, 100, 50);
    mesh.freezeGrid();
    mesh.setColumnScale(2, 3, 4);
    mesh.offsets[1] = 0.5f;
    const Vector before = mesh.knotPosition(3, 3);
    // Calling init again with the same size resets the column scales to 1 and the offsets to 0 but
    // leaves the knots where they are.
    mesh.init(6, 6);
    expectNear(mesh.knotPosition(3, 3), before);
    float a = 0, b = 0;
    mesh.getColumnScale(2, &a, &b);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(mesh.offsets[1], 0.0f);
    // The frozen copy survives the same size.
    mesh.unfreezeGrid();
    expectNear(mesh.knotPosition(3, 3), before);
}

TEST(MeshSkin, NewSizeDropsTheFrozenCopy) {
    LoggedEngine logged;
    MeshSkin mesh;
    makeRectangle(mesh, 6, 6, 100, 50);
    mesh.freezeGrid();
    mesh.init(6, 7);
    EXPECT_EQ(mesh.knots.size(), 42u);
    // Seven rows form six strips, each with two vertices for each of its six columns: 6 * 6 * 2 =
    // 72.
    EXPECT_EQ(mesh.vertexBuffer.vertexCount, 6 * 6 * 2);
    // A copy of 36 knots cannot be put back into a lattice of 42, so the change of size discards
    // it, and restoring is fatal until the grid is frozen again.
    EXPECT_FATAL(mesh.unfreezeGrid(), regexLiteral("frozenGrid!=NULL"));
    makeRectangle(mesh, 6, 7, 100, 50);
    mesh.freezeGrid();
    mesh.unfreezeGrid();
}

TEST(MeshSkin, FatalAssertions) {
    LoggedEngine logged;
    MeshSkin mesh;
    EXPECT_FATAL(mesh.unfreezeGrid(), regexLiteral("frozenGrid!=NULL"));
    // A cell needs two knots along each axis. Each call gets one axis wrong, so both halves of the
    // condition are tested.
    EXPECT_FATAL(mesh.init(1, 5), regexLiteral("_knotsX>=2 && _knotsY>=2"));
    EXPECT_FATAL(mesh.init(5, 0), regexLiteral("_knotsX>=2 && _knotsY>=2"));
}

TEST(MeshSkin, EdgeCases) {
    LoggedEngine logged;
    struct Case {
        const char* name;
        void (*run)(MeshSkin& mesh);
    };
    const Case cases[] = {
        {"arc below 0.001",
         [](MeshSkin& mesh) {
             makeRectangle(mesh, 3, 3, 200, 40);
             // The radius is the length divided by the angle, here 200 / 0.0005 = 400,000, so such
             // a flat arc keeps the straight layout. The centre still moves to the origin, and the
             // box around it has to reach x = 200 on one side, which is why its width is more than
             // twice the length.
             mesh.layoutArc(0.0005f);
             expectNear(mesh.knotPosition(0, 2), {200, 20, 0});
             expectNear(mesh.centre, {0, 0, 0});
             EXPECT_EQ(mesh.size.width, 420.0f);
             EXPECT_EQ(mesh.size.height, 40.0f);
             expectNear(mesh.origin, {0, 0, 0});
         }},
        {"quarter arc",
         [](MeshSkin& mesh) {
             // Radius 200 / (pi/2) about (0, R): ends heading up at (R, R).
             makeRectangle(mesh, 3, 3, 200, 40);
             mesh.layoutArc(PI / 2);
             const float r = 200 / (PI / 2);
             expectNear(mesh.knotPosition(1, 0), {0, 0, 0}, 1e-3f);
             expectNear(mesh.knotPosition(1, 2), {r, r, 0}, 1e-3f);
             // The end of the arc heads upwards, so its left side, row 0, lies towards smaller x
             // by half the height: 127.3 - 20 = 107.3.
             expectNear(mesh.knotPosition(0, 2), {r - 20, r, 0}, 1e-3f);
             expectNear(mesh.origin, {0, 0, 0}, 1e-3f);
         }},
        {"ring closes",
         [](MeshSkin& mesh) {
             mesh.init(5, 3);
             mesh.setSize(100, 100);
             mesh.layoutRing(10, 100);
             // Five columns span the full turn in steps of 90 degrees, so the last lies on the
             // first. The seam has its own knots, which lets the texture end there instead of
             // running backwards.
             for (int r = 0; r < 3; ++r) expectNear(mesh.knotPosition(r, 0), mesh.knotPosition(r, 4), 1e-3f);
             expectNear(mesh.knotPosition(0, 0), {100, 0, 0});
             // Row 0 is the outer radius and the last row the inner one. Column 1 is a quarter
             // turn round, at (0, 10).
             expectNear(mesh.knotPosition(2, 1), {0, 10, 0}, 1e-4f);
             EXPECT_EQ(mesh.size.width, 200.0f);
             expectNear(mesh.origin, {0, 0, 0});
         }},
        {"balance 1 lies below the centre line",
         [](MeshSkin& mesh) {
             mesh.init(3, 3);
             mesh.setSize(100, 40);
             // Balance moves height from one side of the centre line to the other: the upper scale
             // becomes 0 and the lower 2. With a half height of 20 the rows lie at 0, -20 and -40,
             // so the total height is still 40.
             mesh.applyBalance(1);
             float a = -1, b = -1;
             mesh.getColumnScale(1, &a, &b);
             EXPECT_EQ(a, 0.0f);
             EXPECT_EQ(b, 2.0f);
             mesh.layoutRectangle(-1, -1);
             expectNear(mesh.knotPosition(0, 1), {50, 0, 0});
             expectNear(mesh.knotPosition(1, 1), {50, -20, 0});
             expectNear(mesh.knotPosition(2, 1), {50, -40, 0});
         }},
        {"zero-weight wave",
         [](MeshSkin& mesh) {
             makeRectangle(mesh, 4, 3, 100, 40);
             const std::vector<Vertex> before = mesh.knots;
             // Empty weights move no knot, yet the box grows by the amplitude of 15 on each side:
             // 100 + 30 and 40 + 30.
             mesh.applyWave(1.0f, 15, 2 * PI, PI / 2, {}, {}, {}, {});
             for (size_t i = 0; i < before.size(); ++i) {
                 EXPECT_EQ(mesh.knots[i].x, before[i].x);
                 EXPECT_EQ(mesh.knots[i].y, before[i].y);
             }
             EXPECT_EQ(mesh.size.width, 130.0f);
             EXPECT_EQ(mesh.size.height, 70.0f);
         }},
        {"warp and unwarp of the first column's middle",
         [](MeshSkin& mesh) {
             makeRectangle(mesh, 4, 3, 120, 40);
             // The picture's left edge is at -120 / 2 = -60, and a straight layout puts it at x =
             // 0. Unwarping is the way back.
             expectNear(mesh.warpPoint({-60, 0, 0}), {0, 0, 0});
             expectNear(mesh.unwarpPoint({0, 0, 0}), {-60, 0, 0});
         }},
        {"unwarp off the lattice",
         [](MeshSkin& mesh) {
             makeRectangle(mesh, 4, 3, 120, 40);
             // A point that no cell contains is answered with a point 1 beyond the picture's half
             // size, 60 + 1 and 20 + 1, so a following isPointOver says no.
             const Vector p = mesh.unwarpPoint({500, 500, 0});
             expectNear(p, {61, 21, 0});
             EXPECT_FALSE(mesh.isPointOver(p.x, p.y));
         }},
        {"width 0 maps every x to the first column",
         [](MeshSkin& mesh) {
             mesh.init(3, 3);
             // A picture of width 0 gives no fraction across the columns, so x is ignored and
             // column 0 is used, even though the layout itself is 100 wide.
             mesh.setSize(0, 40);
             mesh.layoutRectangle(100, 40);
             for (float x : {-50.0f, 0.0f, 80.0f}) expectNear(mesh.warpPoint({x, 10, 0}), {0, 10, 0});
         }},
        {"outside points extrapolate from the border cell",
         [](MeshSkin& mesh) {
             makeRectangle(mesh, 3, 3, 100, 40);
             // The left edge is at -50, so -70 lies 20 outside it and continues the first cell to
             // x = -20. In the second check y 30 is 10 above the top and stays 10 above it.
             expectNear(mesh.warpPoint({-70, 0, 0}), {-20, 0, 0});
             expectNear(mesh.warpPoint({50, 30, 0}), {100, 30, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshSkin mesh;
        c.run(mesh);
    }
}

TEST(MeshSkin, WarpRoundTripOnABentLattice) {
    LoggedEngine logged;
    MeshSkin mesh;
    makeRectangle(mesh, 6, 4, 200, 60);
    mesh.layoutArc(1.2f);
    const Vector points[] = {{-90, 25, 0}, {0, 0, 0}, {33, -12, 0}, {95, 28, 0}, {-10, -29, 0}};
    for (const Vector& p : points) {
        // Bending moves the knots but not the picture rectangle, which stays 200 by 60 around the
        // origin. The points all lie inside it, so each can be found again in a cell of the bent
        // lattice.
        const Vector back = mesh.unwarpPoint(mesh.warpPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
        EXPECT_TRUE(mesh.isPointOver(p.x, p.y));
    }
}

TEST(MeshSkin, BulgeWindow) {
    LoggedEngine logged;
    MeshSkin mesh;
    mesh.init(5, 2);
    struct Case {
        const char* name;
        float centre, width, amount, fadeInFrom, fadeInTo, fadeOutFrom, fadeOutTo;
        float expected[5];
    };
    // Columns at 0, 0.25, 0.5, 0.75, 1.
    const Case cases[] = {
        {"window edges untouched", 0.5f, 0.5f, 1, 0, 0, 1, 1, {1, 1, 2, 1, 1}},
        {"wide hump", 0.5f, 1.0f, 1, 0, 0, 1, 1, {1, 1.5f, 2, 1.5f, 1}},
        {"faded in to half", 0.5f, 1.0f, 1, 0, 0.5f, 1, 1, {1, 1.25f, 2, 1.5f, 1}},
        {"faded out from the middle", 0.5f, 1.0f, 1, 0, 0, 0.5f, 1, {1, 1.5f, 2, 1.25f, 1}},
    };
    // The hump is full at its centre, half at a quarter of the picture away when the width is 1,
    // and zero at the window's edges. A fade multiplies it: fading in from 0 to 0.5 gives 0.5 at
    // column 0.25, so 1 + 0.5 * 0.5 = 1.25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from fresh scales and offsets keeps one case's bulge from adding to the next.
        mesh.init(5, 2);
        mesh.applyBulge(c.centre, c.width, c.amount, c.fadeInFrom, c.fadeInTo, c.fadeOutFrom, c.fadeOutTo);
        mesh.applyShift(c.centre, c.width, c.amount, c.fadeInFrom, c.fadeInTo, c.fadeOutFrom, c.fadeOutTo);
        for (int col = 0; col < 5; ++col) {
            float a = 0, b = 0;
            mesh.getColumnScale(col, &a, &b);
            EXPECT_NEAR(a, c.expected[col], 1e-5f);
            EXPECT_NEAR(b, c.expected[col], 1e-5f);
            // Bulge and shift share the same window, but scales start from 1 and offsets from 0,
            // hence the difference of 1.
            EXPECT_NEAR(mesh.offsets[col], c.expected[col] - 1, 1e-5f);
        }
    }
}

TEST(MeshSkin, SineProfile) {
    LoggedEngine logged;
    MeshSkin mesh;
    mesh.init(3, 2);
    // The scale runs evenly from 1 to 2 and is multiplied by 1 plus the amount times a half sine
    // wave. In the middle that is 1.5 * (1 - 0.5) = 0.75; at both ends the sine is 0, so the end
    // values stay as given.
    mesh.applySineProfile(1, 2, -0.5f);
    const float expected[3] = {1, 0.75f, 2};
    for (int col = 0; col < 3; ++col) {
        float a = 0;
        mesh.getColumnScale(col, &a, nullptr);
        EXPECT_NEAR(a, expected[col], 1e-5f);
    }
}

TEST(MeshSkin, TextureTiling) {
    LoggedEngine logged;
    Quad quad;
    quad.setSize(200, 50);
    quad.uv = {0.25f, 0.0f, 0.75f, 0.5f};
    struct Case {
        const char* name;
        bool flipU;
        float offsetU, lengthX, lengthY;
        float uFirst, uLast, vTop, vBottom;
    };
    // A length replaces the quad's own range by length / quad size: 100 / 200 = 0.5, running from
    // the offset 0.25 to 0.75. Flipping negates both ends. Without a length the quad's range 0.25
    // to 0.75 is kept and the offset 0.5 is added. For both axes, 400 / 200 gives 2 repeats and 25
    // / 50 gives 0.5.
    const Case cases[] = {
        {"tiles along x", false, 0.25f, 100, 0, 0.25f, 0.75f, 0.0f, 0.5f},
        {"flipped tiles backwards", true, 0.25f, 100, 0, -0.25f, -0.75f, 0.0f, 0.5f},
        {"no length keeps the quad's range", false, 0.5f, 0, 0, 0.75f, 1.25f, 0.0f, 0.5f},
        {"both axes", false, 0, 400, 25, 0, 2, 0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshSkin mesh;
        mesh.init(3, 3);
        mesh.setFromQuad(&quad, c.flipU, false, false);
        EXPECT_EQ(mesh.meshWidth, 200.0f);
        mesh.setTextureTiling(false, c.offsetU, 0, c.lengthX, c.lengthY);
        EXPECT_NEAR(mesh.knotAt(0, 0).u, c.uFirst, 1e-6f);
        EXPECT_NEAR(mesh.knotAt(2, 2).u, c.uLast, 1e-6f);
        EXPECT_NEAR(mesh.knotAt(0, 1).v, c.vTop, 1e-6f);
        EXPECT_NEAR(mesh.knotAt(2, 1).v, c.vBottom, 1e-6f);
    }
}

TEST(MeshSkin, FromRotatedQuad) {
    LoggedEngine logged;
    Quad quad;
    quad.setSize(200, 50);
    quad.uv = {0.25f, 0.0f, 0.75f, 0.5f};
    MeshSkin mesh;
    mesh.init(3, 3);
    mesh.setFromQuad(&quad, false, false, true);
    // Turning the picture swaps its sides, so a 200 by 50 quad gives a mesh 50 wide and 200 high.
    EXPECT_EQ(mesh.meshWidth, 50.0f);
    EXPECT_EQ(mesh.meshHeight, 200.0f);
    // u runs down the rows from uTo, v along the columns.
    EXPECT_EQ(mesh.knotAt(0, 2).u, 0.75f);
    EXPECT_EQ(mesh.knotAt(2, 0).u, 0.25f);
    EXPECT_EQ(mesh.knotAt(0, 2).v, 0.5f);
}

TEST(MeshSkin, PathLayoutIsRelativeToColumnZero) {
    LoggedEngine logged;
    BezierPath path;
    path.addKnot({100, 50}, {0, 0});
    path.addKnot({300, 50}, {0, 0});
    MeshSkin mesh;
    mesh.init(3, 3);
    mesh.setSize(200, 40);
    mesh.layoutAlongPath(path, 0, 200, -999999, 999999);
    // The path starts at (100, 50), but column 0's point is subtracted from all the others, so the
    // lattice starts at the origin.
    expectNear(mesh.centres[0], {0, 0, 0});
    expectNear(mesh.centres[2], {200, 0, 0}, 1e-3f);
    expectNear(mesh.knotPosition(0, 0), {0, 20, 0});
    expectNear(mesh.knotPosition(2, 0), {0, -20, 0});
    expectNear(mesh.centre, {100, 0, 0}, 1e-3f);
    EXPECT_NEAR(mesh.size.width, 200, 1e-3f);
    EXPECT_NEAR(mesh.size.height, 40, 1e-3f);
    expectNear(mesh.origin, {0, 0, 0});
    // Three quarters along a centre line of 200 is x = 150.
    mesh.setOriginOnCentreLine(0.75f);
    expectNear(mesh.origin, {150, 0, 0}, 1e-3f);

    // Past the path's end the lattice runs on straight; the clamp holds it.
    mesh.layoutAlongPath(path, 100, 400, -999999, 999999);
    expectNear(mesh.centres[2], {300, 0, 0}, 1e-3f);
    // The columns run from distance 100 to 400, and column 0 lies at x = 200. Distance 400 is 200
    // past the end at x = 300, giving 500 - 200 = 300. Held at 250 it is x = 350, giving 150.
    mesh.layoutAlongPath(path, 100, 400, 0, 250);
    expectNear(mesh.centres[2], {150, 0, 0}, 1e-3f);
}

TEST(MeshSkin, EditorPathLayoutFollowsThePath) {
    LoggedEngine logged;
    EditorBezierPath path;
    shapeEditorPath(&path, {{{0, 0}, {100, 0}}, {{200, 100}, {0, 100}}});
    MeshSkin mesh;
    mesh.init(5, 2);
    mesh.setSize(100, 20);
    mesh.layoutAlongEditorPath(path);
    const Vector first = path.evaluateFraction(0, nullptr, true, true);
    for (int c = 0; c < 5; ++c) {
        float heading = 0;
        const Vector p = path.evaluateFraction(c / 4.0f, &heading, true, true) - first;
        expectNear(mesh.centres[c], p, 1e-3f);
        // Row 0 lies half the height, 10, to the left of the path's heading; (-sin, cos) is the
        // unit vector pointing that way.
        expectNear(mesh.knotPosition(0, c), p + Vector(-std::sin(heading), std::cos(heading)) * 10.0f, 1e-3f);
    }
}

TEST(MeshSkin, RadialWave) {
    LoggedEngine logged;
    MeshSkin mesh;
    makeRectangle(mesh, 3, 3, 100, 100);
    // Picture point of knot (0, 2) is (50, 50); bias 1 at phase 0 pushes it
    // out by 2 x amplitude; the centre knot stays.
    mesh.applyRadialWave(1, {0, 0}, 0, 0, 10, 1e9f, 0);
    // The push of 20 goes along the diagonal, so x and y each get 20 / sqrt(2).
    expectNear(mesh.knotPosition(0, 2), {100 + 20 / std::sqrt(2.0f), 50 + 20 / std::sqrt(2.0f), 0}, 1e-3f);
    expectNear(mesh.knotPosition(1, 1), {50, 0, 0});
    // The box allows for the largest push on both sides: 100 + 2 * 20.
    EXPECT_EQ(mesh.size.width, 140.0f);
    // Fully faded at the fade radius.
    MeshSkin faded;
    makeRectangle(faded, 3, 3, 100, 100);
    // Knot (1, 2) is picture point (50, 0), exactly at the fade radius of 50, so nothing is left
    // of the wave there.
    faded.applyRadialWave(0, {0, 0}, 0, 0, 10, 1e9f, 50);
    expectNear(faded.knotPosition(1, 2), {100, 0, 0});
}

TEST(MeshSkin, AnimatedFramesNeverAccumulate) {
    LoggedEngine logged;
    MeshSkin mesh;
    makeRectangle(mesh, 6, 6, 120, 80);
    mesh.freezeGrid();
    std::vector<Vertex> firstFrame;
    MeshSkin::Size firstSize;
    for (int frame = 0; frame < 3; ++frame) {
        // Waves add to the current knot positions, so each frame has to start from the frozen
        // lattice. Without this call the second frame would move knots that the first had already
        // moved.
        mesh.unfreezeGrid();
        mesh.applyWave(0.7f, 15, 2 * PI, PI / 2, {1, 0.5f}, {0, 0}, {1, 0.5f}, {0, 0});
        mesh.applyRadialWave(1, {10, 0}, 0, 0.3f, 5, 30, -1);
        // This comes after the waves because it copies the knots into the vertex buffer.
        mesh.buildStripIndices();
        // The buffer is rewritten each frame, so the first frame is kept as a copy. Equal input
        // and equal steps must give equal bits, so no tolerance is used.
        const std::vector<Vertex> built(mesh.vertexBuffer.data, mesh.vertexBuffer.data + mesh.vertexBuffer.vertexCount);
        if (frame == 0) {
            firstFrame = built;
            firstSize = mesh.size;
            continue;
        }
        ASSERT_EQ(built.size(), firstFrame.size());
        for (size_t i = 0; i < built.size(); ++i) {
            EXPECT_EQ(built[i].x, firstFrame[i].x);
            EXPECT_EQ(built[i].y, firstFrame[i].y);
        }
        EXPECT_EQ(mesh.size.width, firstSize.width);
        EXPECT_EQ(mesh.size.height, firstSize.height);
    }
    // Strip order: strip r holds rows r and r + 1 column by column.
    EXPECT_EQ(mesh.vertexBuffer.data[2 * 6 * 1 + 2 * 3].x, mesh.knotAt(1, 3).x);
    EXPECT_EQ(mesh.vertexBuffer.data[2 * 6 * 1 + 2 * 3 + 1].y, mesh.knotAt(2, 3).y);
}

TEST(MeshSkin, PointTestUsesThePictureRectangle) {
    LoggedEngine logged;
    MeshSkin mesh;
    makeRectangle(mesh, 3, 3, 100, 40);
    // The left and bottom edges count as inside and the right and top edges as outside. The test
    // uses picture coordinates, centred on the origin, although the laid-out lattice spans x from
    // 0 to 100.
    EXPECT_TRUE(mesh.isPointOver(-50, -20));
    EXPECT_FALSE(mesh.isPointOver(50, 0));
    EXPECT_FALSE(mesh.isPointOver(0, 20));
    // This corner is in laid-out coordinates: the centre (50, 0) plus half the size, (50, 20).
    expectNear(mesh.getBoundsCorner(), {100, 20, 0});
}
