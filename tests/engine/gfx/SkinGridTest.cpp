// The grid that stands in for a picture split over several textures: its
// cell array, its size and the vertices of its cells.
#include "engine/gfx/SkinGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/gfx/Quad.h"

namespace {

// One cell's size and texture part. A list of these goes row by row, left to right.
struct CellSpec {
    float width, height;
    UVRect uv;
};

// Cells made by the test, kept alive beside the grid that points at them.
struct GridFixture {
    SkinGrid grid;
    // Each quad has its own allocation, so the pointers held by the grid stay valid while this
    // vector grows.
    std::vector<std::unique_ptr<Quad>> quads;

    // The list needs at least columns * rows entries, since it is indexed without a check.
    GridFixture(int columns, int rows, const std::vector<CellSpec>& specs) {
        // The dimensions come first because they create the cell slots that setCell fills.
        grid.setDimensions(columns, rows);
        for (int i = 0; i < columns * rows; ++i) {
            auto quad = std::make_unique<Quad>();
            // The texture part is set before the size, so that the quad's own vertices carry it;
            // SingleCellGridMatchesItsQuad compares them with the grid's.
            quad->uv = specs[static_cast<size_t>(i)].uv;
            quad->setSize(specs[static_cast<size_t>(i)].width, specs[static_cast<size_t>(i)].height);
            // Turns the flat index into column and row: with 2 columns, i = 3 is column 1, row 1.
            grid.setCell(i % columns, i / columns, quad.get());
            quads.push_back(std::move(quad));
        }
        // Runs last, because the layout is worked out from the sizes of cells already in place.
        grid.build();
    }
};

// The index is 4 * cell + corner, with corners in the order left-top, right-top, left-bottom,
// right-bottom. Index 11 is therefore the right-bottom corner of cell 2.
struct VertexCase {
    int index;
    float x, y, u, v;
};

// Checks just the listed vertices, so a case may name two opposite corners of a cell. Each must
// also lie at z 0 and be opaque white.
void expectVertices(const SkinGrid& grid, const std::vector<VertexCase>& cases) {
    for (const VertexCase& c : cases) {
        const Vertex& v = grid.vertexBuffer.data[c.index];
        const std::string what = "vertex " + std::to_string(c.index);
        EXPECT_FLOAT_EQ(v.x, c.x) << what;
        EXPECT_FLOAT_EQ(v.y, c.y) << what;
        EXPECT_FLOAT_EQ(v.z, 0.0f) << what;
        EXPECT_FLOAT_EQ(v.u, c.u) << what;
        EXPECT_FLOAT_EQ(v.v, c.v) << what;
        EXPECT_EQ(v.color, 0xFFFFFFFFu) << what;
    }
}

}  // namespace

TEST(SkinGrid, NewGridIsEmpty) {
    // Declared before the grid, so the engine exists first and is destroyed last. Buffer writes
    // are counted on it.
    Oqa engine{Oqa::BareTag{}};
    SkinGrid grid;
    EXPECT_EQ(grid.columns, 0);
    EXPECT_EQ(grid.rows, 0);
    EXPECT_EQ(grid.cellCount, 0);
    EXPECT_TRUE(grid.cells.empty());
    EXPECT_EQ(grid.vertexBuffer.vertexCount, 0);
}

TEST(SkinGrid, SetDimensionsGrowsWithNullCellsAndShrinks) {
    Oqa engine{Oqa::BareTag{}};
    Quad first;
    struct Case {
        int columns, rows;
        int cellCount;
        bool bKeepsFirst;
    };
    // Applied in order to one grid: the first cell survives growing and shrinking.
    const Case cases[] = {
        {2, 3, 6, true},
        {4, 2, 8, true},
        {1, 1, 1, true},
        {3, 1, 3, true},
        {0, 5, 0, false},
        {2, 2, 4, false},
    };
    SkinGrid grid;
    grid.setDimensions(1, 1);
    grid.setCell(0, 0, &first);
    // Going from 1 x 1 to 2 x 3 keeps cell 0 and adds five null cells. The 0 x 5 step has no cells
    // and so forgets the pointer, which is why 2 x 2 afterwards is all null. Cell 0 is a good one
    // to follow because its index is 0 whatever the width.
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.columns) + "x" + std::to_string(c.rows);
        grid.setDimensions(c.columns, c.rows);
        EXPECT_EQ(grid.columns, c.columns) << what;
        EXPECT_EQ(grid.rows, c.rows) << what;
        EXPECT_EQ(grid.cellCount, c.cellCount) << what;
        ASSERT_EQ(grid.cells.size(), static_cast<size_t>(c.cellCount)) << what;
        // The vertex buffer follows the dimensions at once, before any build: 6 cells give 24
        // vertices.
        EXPECT_EQ(grid.vertexBuffer.vertexCount, 4 * c.cellCount) << what;
        for (int i = 0; i < c.cellCount; ++i) {
            Quad* expected = (i == 0 && c.bKeepsFirst) ? &first : nullptr;
            EXPECT_EQ(grid.cells[static_cast<size_t>(i)], expected) << what << " cell " << i;
        }
    }
}

TEST(SkinGrid, SetCellIsRowMajor) {
    Oqa engine{Oqa::BareTag{}};
    Quad a, b;
    SkinGrid grid;
    // Unequal sides tell the two storage orders apart. Row by row, (2, 0) is 0 * 3 + 2 = 2 and (1,
    // 1) is 1 * 3 + 1 = 4; column by column they would be 4 and 3.
    grid.setDimensions(3, 2);
    grid.setCell(2, 0, &a);
    grid.setCell(1, 1, &b);
    EXPECT_EQ(grid.cells[2], &a);
    EXPECT_EQ(grid.cells[4], &b);
}

TEST(SkinGrid, BuildLaysCellsEdgeToEdgeAroundTheCentre) {
    Oqa engine{Oqa::BareTag{}};
    // A 1500 x 1300 picture split at 1024 across and down.
    const UVRect full{0.0f, 0.0f, 1.0f, 1.0f};
    // The remaining 1500 - 1024 = 476 pixels sit in a texture 512 wide, so u stops at 476 / 512.
    // Downwards, 1300 - 1024 = 276 gives 276 / 512 in the same way.
    const UVRect right{0.0f, 0.0f, 476.0f / 512.0f, 1.0f};
    const UVRect bottom{0.0f, 0.0f, 1.0f, 276.0f / 512.0f};
    const UVRect corner{0.0f, 0.0f, 476.0f / 512.0f, 276.0f / 512.0f};
    GridFixture f(2, 2, {{1024, 1024, full}, {476, 1024, right}, {1024, 276, bottom}, {476, 276, corner}});
    EXPECT_FLOAT_EQ(f.grid.size.width, 1500.0f);
    EXPECT_FLOAT_EQ(f.grid.size.height, 1300.0f);
    const float ur = 476.0f / 512.0f;
    const float vb = 276.0f / 512.0f;
    // The left edge is -1500 / 2 = -750 and the top is 1300 / 2 = 650, with y growing upward. Cell
    // 0 then ends at -750 + 1024 = 274 and 650 - 1024 = -374.
    expectVertices(f.grid, {
        // Cell 0: left-top, right-top, left-bottom, right-bottom.
        {0, -750, 650, 0, 0}, {1, 274, 650, 1, 0}, {2, -750, -374, 0, 1}, {3, 274, -374, 1, 1},
        // Cell 1 starts where cell 0 ends.
        {4, 274, 650, 0, 0}, {5, 750, 650, ur, 0}, {6, 274, -374, 0, 1}, {7, 750, -374, ur, 1},
        // The second row starts below the first row's last cell.
        {8, -750, -374, 0, 0}, {9, 274, -374, 1, 0}, {10, -750, -650, 0, vb}, {11, 274, -650, 1, vb},
        {12, 274, -374, 0, 0}, {13, 750, -374, ur, 0}, {14, 274, -650, 0, vb}, {15, 750, -650, ur, vb},
    });
}

TEST(SkinGrid, BuildTakesTheSizeFromTheFirstRowAndColumnOnly) {
    Oqa engine{Oqa::BareTag{}};
    // A default rectangle covers the whole texture, which gives the 0 and 1 corners expected
    // below.
    const UVRect uv;
    // Row 1 is narrower than row 0, column 1 shorter than column 0.
    GridFixture f(2, 2, {{100, 60, uv}, {50, 20, uv}, {40, 40, uv}, {30, 10, uv}});
    // The width is 100 + 50 from row 0 and the height is 60 + 40 from column 0. Row 1's sum of 70
    // and column 1's sum of 30 play no part.
    EXPECT_FLOAT_EQ(f.grid.size.width, 150.0f);
    EXPECT_FLOAT_EQ(f.grid.size.height, 100.0f);
    // Each cell keeps its own size from its left-top corner. Row 1 starts at the left edge again
    // and ends at -75 + 40 + 30 = -5, well short of the right edge at 75.
    expectVertices(f.grid, {
        {0, -75, 50, 0, 0}, {3, 25, -10, 1, 1},
        {4, 25, 50, 0, 0}, {7, 75, 30, 1, 1},
        // Row 0's last cell is 20 high, so row 1 starts 20 below the top.
        {8, -75, 30, 0, 0}, {11, -35, -10, 1, 1},
        {12, -35, 30, 0, 0}, {15, -5, 20, 1, 1},
    });
}

TEST(SkinGrid, SingleCellGridMatchesItsQuad) {
    Oqa engine{Oqa::BareTag{}};
    // The four texture bounds are off the 0 and 1 defaults, so a grid that ignored its cell's part
    // would show up.
    GridFixture f(1, 1, {{64, 32, UVRect{0.25f, 0.5f, 0.5f, 0.625f}}});
    const Quad& quad = *f.quads[0];
    EXPECT_FLOAT_EQ(f.grid.size.width, 64.0f);
    EXPECT_FLOAT_EQ(f.grid.size.height, 32.0f);
    for (int i = 0; i < 4; ++i) {
        const Vertex& g = f.grid.vertexBuffer.data[i];
        // The same index is compared on both sides, so the grid has to use the quad's corner order
        // as well as its positions.
        const Vertex& q = quad.vertexBuffer.data[i];
        EXPECT_FLOAT_EQ(g.x, q.x) << i;
        EXPECT_FLOAT_EQ(g.y, q.y) << i;
        EXPECT_FLOAT_EQ(g.u, q.u) << i;
        EXPECT_FLOAT_EQ(g.v, q.v) << i;
    }
}

TEST(SkinGrid, BuildCountsOneBufferWrite) {
    Oqa engine{Oqa::BareTag{}};
    Quad cell;
    cell.setSize(10, 10);
    SkinGrid grid;
    grid.setDimensions(1, 1);
    grid.setCell(0, 0, &cell);
    // Read after the setup, so that writes made by sizing the quad or the grid are not counted
    // against build().
    const int before = engine.vbufferWrites;
    grid.build();
    EXPECT_EQ(engine.vbufferWrites, before + 1);
}
