// Pictures larger than their texture under the 256 x 256 simulation: the
// split arithmetic, the tiles and the skin grids without a window, and the
// tiles' contents with their one-texel borders in a real OpenGL window.
#include "engine/gfx/TextureTiling.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/SkinGrid.h"
#include "engine/gfx/Texture.h"
#include "platform/WideText.h"
#include "support/DiskEngine.h"
#include "support/TextureFixtures.h"
#include "support/GraphicsScene.h"
#include "support/PictureFixtures.h"

namespace {

// Every picture texel tells its own column (red and green) and row (blue).
uint32_t position(int x, int y) { return rgba(x & 0xFF, x >> 8, y & 0xFF, 255); }

// Fixture for the tests that need textures but no window. It builds a fresh engine for each test
// and turns the size simulation on before the body runs, so a texture made in the body is split
// into 256 x 256 tiles as soon as a side is longer than 256.
class TextureTilingSplit : public testing::Test {
protected:
    WindowlessTextureEngine windowless;
    // This reference and the next point into windowless, and members are initialised in
    // declaration order, so both must stay declared after it.
    DiskEngine& disk = windowless.disk;
    OqaGraphics& graphics = windowless.graphics;

    void SetUp() override {
        graphics.bSimulate256x256TextureHW = true;
    }
};

}  // namespace

TEST(TextureTiling, StepsBordersAndTileCounts) {
    struct Case {
        int w, h, realW, realH, hq2x;
        // Expected border in texels, step between neighbouring tiles in enlarged texels, and tile
        // counts, each given for x and then y. An axis that fits has border 0 and its whole
        // texture side as step. A split axis loses a border on both sides, scaled by hq2x: 256 - 2
        // = 254, but 512 - 2 * 2 = 508.
        int bx, by, sx, sy, perRow, perColumn;
    };
    // Tile counts round up: 508 / 254 is exactly 2, while 509 leaves one column over and needs a
    // third tile. The axes are judged separately, so 300 x 200 splits across but keeps its full
    // height in one row.
    const Case cases[] = {
        {300, 200, 256, 256, 1, 1, 0, 254, 256, 2, 1},
        {1024, 1024, 256, 256, 1, 1, 1, 254, 254, 5, 5},
        {200, 300, 256, 256, 1, 0, 1, 256, 254, 1, 2},
        {508, 254, 256, 256, 1, 1, 0, 254, 256, 2, 1},  // exactly two steps
        {509, 256, 256, 256, 1, 1, 0, 254, 256, 3, 1},
        {1100, 300, 512, 512, 2, 1, 0, 508, 512, 3, 1},
        // A picture exactly as wide or as high as its texture fits whole:
        // no border, one tile that way; one texel more splits it.
        {256, 100, 256, 256, 1, 0, 0, 256, 256, 1, 1},
        {255, 100, 256, 256, 1, 0, 0, 256, 256, 1, 1},
        {257, 100, 256, 256, 1, 1, 0, 254, 256, 2, 1},
        {100, 256, 256, 256, 1, 0, 0, 256, 256, 1, 1},
        {100, 255, 256, 256, 1, 0, 0, 256, 256, 1, 1},
        {100, 257, 256, 256, 1, 0, 1, 256, 254, 1, 2},
        {256, 256, 256, 256, 1, 0, 0, 256, 256, 1, 1},
        {512, 512, 512, 512, 2, 0, 0, 512, 512, 1, 1},
        {513, 512, 512, 512, 2, 1, 0, 508, 512, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " on " << c.realW << " hq2x " << c.hq2x);
        const TextureTiling t(c.w, c.h, c.realW, c.realH, c.hq2x);
        EXPECT_EQ(t.borderX, c.bx);
        EXPECT_EQ(t.borderY, c.by);
        EXPECT_EQ(t.stepX, c.sx);
        EXPECT_EQ(t.stepY, c.sy);
        EXPECT_EQ(t.tilesPerRow, c.perRow);
        EXPECT_EQ(t.tilesPerColumn, c.perColumn);
        // In the 1024 x 1024 case four steps cover 4 * 254 = 1016 texels and a fifth tile takes
        // the last 8, so 5 * 5 gives 25.
        EXPECT_EQ(t.getTileCount(), c.perRow * c.perColumn);
    }
}

// The name of a tile is the picture's name plus the picture position of its first own texel, so
// the offsets are multiples of the step 254 and not of the texture side 256. The column runs
// fastest: for 300 x 300 the second tile is (254,0) and the third is (0,254).
TEST_F(TextureTilingSplit, TilesAreNamedRowByRowAndOwnTheirCells) {
    struct Case {
        int w, h;
        std::vector<std::wstring> names;  // empty: only the count is checked
        size_t tiles;
    };
    const Case cases[] = {
        {300, 200, {L"pic.tga@(0,0)", L"pic.tga@(254,0)"}, 2},
        {300, 300, {L"pic.tga@(0,0)", L"pic.tga@(254,0)", L"pic.tga@(0,254)", L"pic.tga@(254,254)"}, 4},
        {1024, 1024, {}, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // Each case overwrites the same file, and this has to happen before the texture naming it
        // is made, because the number of tiles follows from the picture's size.
        writeTgaPicture("pic.tga", c.w, c.h, position);
        Texture owner(L"pic.tga", 0);
        const std::vector<Texture*> tiles = owner.getTiles();
        // Must stop the test on a mismatch, since the next line indexes tiles by the position of
        // the expected name.
        ASSERT_EQ(tiles.size(), c.tiles);
        for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(wideToUtf8(tiles[i]->name), wideToUtf8(c.names[i]));
        for (Texture* tile : tiles) {
            // The full texture side is expected even of a tile that is mostly unused: the second
            // tile of a 300 wide picture carries only 46 columns of its own.
            EXPECT_EQ(tile->realWidth, 256);
            EXPECT_EQ(tile->realHeight, 256);
            EXPECT_EQ(tile->flags, 0);
            EXPECT_TRUE(tile->hasAlpha);
            EXPECT_EQ(tile->getOwner(), &owner);
            // Its own quad, then the cells of the whole-picture grid on it.
            EXPECT_EQ(tile->skins.size(), 2u);
        }
        // No atlas description is written in this test, so the owner has a single skin that covers
        // the whole picture, with one cell for each tile.
        ASSERT_EQ(owner.skins.size(), 1u);
        SkinGrid* grid = dynamic_cast<SkinGrid*>(owner.skins[0]);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(size_t(grid->cellCount), c.tiles);
        EXPECT_FLOAT_EQ(grid->size.width, float(c.w));
        EXPECT_FLOAT_EQ(grid->size.height, float(c.h));
        // The owner has no GL texture name of its own; drawing goes through the tiles that its
        // cells point to.
        EXPECT_EQ(owner.glTexHandle, 0u);
    }
}

TEST_F(TextureTilingSplit, AtlasRectanglesBecomeGridsOfCellQuads) {
    writeTgaPicture("pic.tga", 300, 200, position);
    // The four rectangles cover the ways to meet the seam at picture column 254: wholly left of
    // it, across it, the whole picture, and starting exactly on it.
    writeFileBytes("pic.tga.ini",
                   "[Skin 0]\nleft=10\ntop=10\nwidth=50\nheight=50\n"
                   "[Skin 1]\nleft=250\ntop=20\nwidth=10\nheight=5\n"
                   "[Skin 2]\nleft=0\ntop=0\nwidth=300\nheight=200\n"
                   "[Skin 3]\nleft=254\ntop=190\nwidth=45\nheight=9\norigin_adjust_x=2\n");
    struct Cell {
        int tile;
        // The values stand in the order left, top, bottom, right, with bottom and right one past
        // the last texel. Texel x is the picture column minus the tile's first column plus 1 for
        // the border; y is unshifted, because a height of 200 is not split.
        ImageRect rect;  // in the tile's texels
    };
    struct Case {
        int columns, rows;
        std::vector<Cell> cells;
        float width, height, originX, originY;
    };
    // Skin 1 spans columns 250 to 259. Tile 0 ends at column 253 and gives 4 of them, texels 251
    // to 254; tile 1 gives the other 6, texels 1 to 6. The origin y of 0.5 goes with the odd
    // height 5, and the -2.5 of skin 3 is -0.5 for its odd width and -2 for origin_adjust_x.
    const Case cases[] = {
        {1, 1, {{0, {11, 10, 60, 61}}}, 50, 50, 0, 0},
        {2, 1, {{0, {251, 20, 25, 255}}, {1, {1, 20, 25, 7}}}, 10, 5, 0, 0.5f},
        {2, 1, {{0, {1, 0, 200, 255}}, {1, {1, 0, 200, 47}}}, 300, 200, 0, 0},
        {1, 1, {{1, {1, 190, 199, 46}}}, 45, 9, -2.5f, 0.5f},
    };
    Texture owner(L"pic.tga", 0);
    const std::vector<Texture*> tiles = owner.getTiles();
    ASSERT_EQ(tiles.size(), 2u);
    // The sections of the .ini are all the skins there are: no whole-picture grid is added to
    // them, so owner.skins[i] belongs to section i.
    ASSERT_EQ(owner.skins.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        SkinGrid* grid = dynamic_cast<SkinGrid*>(owner.skins[i]);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->columns, c.columns);
        EXPECT_EQ(grid->rows, c.rows);
        EXPECT_FLOAT_EQ(grid->size.width, c.width);
        EXPECT_FLOAT_EQ(grid->size.height, c.height);
        EXPECT_FLOAT_EQ(grid->origin.x, c.originX);
        EXPECT_FLOAT_EQ(grid->origin.y, c.originY);
        ASSERT_EQ(grid->cells.size(), c.cells.size());
        for (size_t k = 0; k < c.cells.size(); ++k) {
            SCOPED_TRACE(k);
            const Quad* cell = grid->cells[k];
            Texture* tile = tiles[size_t(c.cells[k].tile)];
            EXPECT_EQ(cell->pTexture, tile);
            EXPECT_EQ(cell->texelRect.left, c.cells[k].rect.left);
            EXPECT_EQ(cell->texelRect.top, c.cells[k].rect.top);
            EXPECT_EQ(cell->texelRect.bottom, c.cells[k].rect.bottom);
            EXPECT_EQ(cell->texelRect.right, c.cells[k].rect.right);
            EXPECT_FLOAT_EQ(cell->uv.uLeft, c.cells[k].rect.left / 256.0f);
            EXPECT_FLOAT_EQ(cell->uv.vBottom, c.cells[k].rect.bottom / 256.0f);
            EXPECT_FLOAT_EQ(cell->size.width, float(c.cells[k].rect.width()));
            // The search compares pointers, so the tile has to list this very cell and not just
            // one with equal values.
            EXPECT_NE(std::find(tile->skins.begin(), tile->skins.end(), cell), tile->skins.end());
        }
    }
    // The cells sit edge to edge from the grid's left.
    const SkinGrid* split = dynamic_cast<SkinGrid*>(owner.skins[1]);
    // Skin 1 is 10 wide and centred, so it runs from -5 to 5. Each cell has four vertices of its
    // own: the first cell is 4 wide and ends at -1, where vertex 4 starts the second cell, and
    // vertex 5 is that cell's right edge.
    EXPECT_FLOAT_EQ(split->vertexBuffer.data[0].x, -5.0f);
    EXPECT_FLOAT_EQ(split->vertexBuffer.data[4].x, -1.0f);
    EXPECT_FLOAT_EQ(split->vertexBuffer.data[5].x, 5.0f);
}

TEST(TextureTilingDevice, TilesHoldThePictureWithRepeatedEdgesAndComeBackTogether) {
    SKIP_WITHOUT_WINDOW();
    GraphicsScene scene;
    writeTgaPicture("pic.tga", 300, 200, position);
    auto owner = std::make_unique<Texture>(L"pic.tga", 0);
    std::vector<Texture*> tiles = owner->getTiles();
    ASSERT_EQ(tiles.size(), 2u);
    ASSERT_TRUE(owner->isResident());

    // For tile t, texel x must show picture column 254 * t + x - 1, held within 0 to 299, and
    // texel y shows row y. Tile 1 texel 46 is column 299, and texel 47 would be column 300, so it
    // repeats 299.
    struct Case {
        int tile, texelX, texelY;
        uint32_t expected;
    };
    const Case cases[] = {
        {0, 0, 0, position(0, 0)},        // left border repeats column 0
        {0, 0, 150, position(0, 150)},
        {0, 1, 0, position(0, 0)},
        {0, 255, 7, position(254, 7)},    // right border: the next tile's first column
        {0, 100, 199, position(99, 199)},
        {1, 0, 5, position(253, 5)},      // left border: the previous tile's last column
        {1, 1, 5, position(254, 5)},
        {1, 46, 9, position(299, 9)},
        {1, 47, 9, position(299, 9)},     // right border repeats the last column
        {1, 47, 199, position(299, 199)},
    };
    // Reads the textures back from OpenGL on every call, so the same expectations serve for the
    // first upload and for the reload after the purge.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        std::vector<std::vector<uint32_t>> texels;
        for (Texture* tile : tiles) texels.push_back(scene.texelsOf(*tile));
        for (const Case& c : cases)
            EXPECT_EQ(texels[size_t(c.tile)][size_t(c.texelY) * 256 + size_t(c.texelX)], c.expected)
                << "tile " << c.tile << " texel " << c.texelX << "," << c.texelY;
    };
    check("uploaded at creation");

    // Purged tiles: drawing one cell reloads the picture into every tile.
    for (Texture* tile : tiles) tile->purge();
    EXPECT_FALSE(owner->isResident());
    SkinGrid* grid = dynamic_cast<SkinGrid*>(owner->skins[0]);
    ASSERT_NE(grid, nullptr);
    scene.beginFrame();
    // White leaves the texels unchanged when the vertex colour is multiplied in, so the pixel read
    // back below can be compared with the picture itself.
    grid->vertexBuffer.setColor(0xFFFFFFFFu);
    // All cells share the grid's vertex buffer, four vertices each, so start 4 and length 4 draw
    // only the second cell, with that cell's tile as the texture.
    grid->vertexBuffer.draw(grid->cells[1]->pTexture, VertexBuffer::PRIM_TRIANGLE_STRIP, 4, 4);
    // Tile 0 was not part of the draw, so a live handle here shows that the reload went through
    // the whole picture and not just the tile in use.
    EXPECT_TRUE(tiles[0]->hasLiveHandle());
    EXPECT_TRUE(tiles[1]->hasLiveHandle());
    check("rebuilt through one cell");
    // The second cell covers logical x from 104 to 150 (picture columns 254 to 299).
    EXPECT_EQ(scene.pixelAt(140, 99), position(290, 0));
    EXPECT_EQ(scene.pixelAt(-140, 0), rgba(0, 0, 0));  // the first cell was not drawn
    EXPECT_EQ(scene.graphics->firstGLError, 0u);
    owner.reset();
}
