// The textured rectangle: its four vertices, texture coordinates from the
// atlas frame or tiled, and its size in world units.
#include "engine/gfx/Quad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/SkinGrid.h"
#include "engine/gfx/Texture.h"
#include "support/GraphicsScene.h"

namespace {

// One expected vertex. Depth and colour are left out because expectStrip requires 0 and opaque
// white for them.
struct Expected {
    float x, y, u, v;
};

// Compares the quad's buffer with four expected vertices; the array reference makes the compiler
// reject a table of another length. The count is asserted first because the loop indexes the
// buffer. A failed assertion leaves this helper, not the calling test.
void expectStrip(const Quad& quad, const Expected (&expected)[4], const std::string& what) {
    ASSERT_EQ(quad.vertexBuffer.vertexCount, 4) << what;
    // The buffer order zigzags as a triangle strip does, so the two triangles share the edge from
    // right-top to left-bottom.
    const char* const corner[4] = {"left-top", "right-top", "left-bottom", "right-bottom"};
    for (int i = 0; i < 4; ++i) {
        const Vertex& v = quad.vertexBuffer.data[i];
        const std::string at = what + ", " + corner[i];
        EXPECT_FLOAT_EQ(v.x, expected[i].x) << at;
        EXPECT_FLOAT_EQ(v.y, expected[i].y) << at;
        EXPECT_FLOAT_EQ(v.z, 0.0f) << at;
        // Texture coordinates get an absolute tolerance, since some expected values are 0 and a
        // comparison in units of the last place allows almost no error there.
        EXPECT_NEAR(v.u, expected[i].u, 1e-6f) << at;
        EXPECT_NEAR(v.v, expected[i].v, 1e-6f) << at;
        EXPECT_EQ(v.color, 0xFFFFFFFFu) << at;
    }
}

}  // namespace

TEST(Quad, NewQuadHasFourVerticesAndTheWholeTexture) {
    Oqa engine{Oqa::BareTag{}};
    // The constructor already allocates the vertices, so a quad has a valid buffer before setSize
    // is called, though its size is still 0 x 0.
    Quad quad;
    EXPECT_EQ(quad.vertexBuffer.vertexCount, 4);
    EXPECT_NE(quad.vertexBuffer.data, nullptr);
    EXPECT_FALSE(quad.bTiled);
    EXPECT_EQ(quad.tileOffset.x, 0.0f);
    EXPECT_EQ(quad.tileOffset.y, 0.0f);
    EXPECT_EQ(quad.pTexture, nullptr);
    EXPECT_EQ(quad.uv.uLeft, 0.0f);
    EXPECT_EQ(quad.uv.vTop, 0.0f);
    EXPECT_EQ(quad.uv.uRight, 1.0f);
    EXPECT_EQ(quad.uv.vBottom, 1.0f);
    const ImageRect& r = quad.texelRect;
    // The bitwise or is 0 only when all four edges are 0. The texel rectangle starts empty while
    // uv already spans the whole texture.
    EXPECT_EQ(r.left | r.top | r.bottom | r.right, 0);
    EXPECT_EQ(quad.size.width, 0.0f);
    EXPECT_EQ(quad.size.height, 0.0f);
}

TEST(Quad, SetSizeWritesACentredStripWithTheFrameCoordinates) {
    Oqa engine{Oqa::BareTag{}};
    struct Case {
        const char* name;
        float w, h;
        UVRect uv;
        Expected expected[4];
    };
    // Positions are centred on the origin with y upwards: 32 x 16 gives x from -16 to 16 and y
    // from 8 at the top to -8. The top vertices take vTop whether or not it is smaller than
    // vBottom.
    const Case cases[] = {
        {"whole texture", 32, 16, UVRect{0, 0, 1, 1},
         {{-16, 8, 0, 0}, {16, 8, 1, 0}, {-16, -8, 0, 1}, {16, -8, 1, 1}}},
        {"atlas frame", 64, 32, UVRect{0.25f, 0.125f, 0.5f, 0.25f},
         {{-32, 16, 0.25f, 0.125f}, {32, 16, 0.5f, 0.125f}, {-32, -16, 0.25f, 0.25f}, {32, -16, 0.5f, 0.25f}}},
        // A frame stored upside down keeps its coordinates as given.
        {"flipped v", 10, 20, UVRect{0, 1, 1, 0}, {{-5, 10, 0, 1}, {5, 10, 1, 1}, {-5, -10, 0, 0}, {5, -10, 1, 0}}},
        {"odd size", 3, 5, UVRect{0, 0, 1, 1},
         {{-1.5f, 2.5f, 0, 0}, {1.5f, 2.5f, 1, 0}, {-1.5f, -2.5f, 0, 1}, {1.5f, -2.5f, 1, 1}}},
        {"empty", 0, 0, UVRect{0, 0, 1, 1}, {{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 1, 1}}},
    };
    for (const Case& c : cases) {
        Quad quad;
        // The frame must be set first, because setSize copies its coordinates into the vertices
        // along with the positions.
        quad.uv = c.uv;
        // Counted after construction, so the difference covers setSize alone: the four vertices go
        // out in one buffer write.
        const int before = engine.vbufferWrites;
        quad.setSize(c.w, c.h);
        EXPECT_EQ(engine.vbufferWrites, before + 1) << c.name;
        EXPECT_FLOAT_EQ(quad.size.width, c.w) << c.name;
        EXPECT_FLOAT_EQ(quad.size.height, c.h) << c.name;
        expectStrip(quad, c.expected, c.name);
    }
}

TEST(Quad, SetSizeWithTheSameSizeRebuildsIdenticalVertices) {
    Oqa engine{Oqa::BareTag{}};
    Quad quad;
    quad.uv = UVRect{0.25f, 0.125f, 0.5f, 0.25f};
    quad.setSize(64, 32);
    // The copy includes the colours, so the byte comparison below also shows that the white was
    // restored.
    Vertex first[4];
    std::memcpy(first, quad.vertexBuffer.data, sizeof first);

    // A draw leaves the renderable's colour in the vertices; a rebuild whitens them.
    quad.vertexBuffer.setColor(0x800000FFu);
    // Taken after setColor, so a write counted there cannot hide a skipped rebuild. The count must
    // rise even though the size is unchanged.
    const int before = engine.vbufferWrites;
    quad.setSize(64, 32);
    EXPECT_EQ(engine.vbufferWrites, before + 1);
    EXPECT_EQ(std::memcmp(first, quad.vertexBuffer.data, sizeof first), 0);
}

// The size comes from the frame's share of the texture, divided by hq2x. For left 16 and right 80
// of 256 texels, the width is 64 with hq2x 1 and 32 with hq2x 2, while the texture coordinates are
// the same in both.
TEST(Quad, SizeAndCoordinatesFromTheAtlasFrame) {
    struct Case {
        int hq2x;
        int textureSize;
        ImageRect rect;  // left, top, bottom, right
        float width, height;
        UVRect uv;
    };
    // The rectangle lists bottom before right, so {127, 0, 1, 128} is column 127 of row 0, a
    // single texel and not an area 127 high.
    const Case cases[] = {
        // 64 x 32 frame of a 256 x 256 texture.
        {1, 256, {16, 32, 64, 80}, 64, 32, UVRect{16 / 256.0f, 32 / 256.0f, 80 / 256.0f, 64 / 256.0f}},
        {1, 256, {0, 0, 256, 256}, 256, 256, UVRect{0, 0, 1, 1}},
        // Double-resolution pictures keep their size in world units.
        {2, 256, {16, 32, 64, 80}, 32, 16, UVRect{16 / 256.0f, 32 / 256.0f, 80 / 256.0f, 64 / 256.0f}},
        // One texel.
        {1, 128, {127, 0, 1, 128}, 1, 1, UVRect{127 / 128.0f, 0, 1, 1 / 128.0f}},
    };
    for (const Case& c : cases) {
        Oqa engine{Oqa::BareTag{}};
        engine.hq2x = c.hq2x;
        Texture texture(c.textureSize, c.textureSize, 0);
        Quad quad;
        quad.pTexture = &texture;
        quad.texelRect = c.rect;
        // Both descriptions of the frame are filled in from one rectangle before the update, which
        // turns the uv span back into a size.
        quad.uv = texture.pixelRectToUV(c.rect);
        quad.updateSizeFromTexture();
        const std::string what = "hq2x " + std::to_string(c.hq2x) + ", left " + std::to_string(c.rect.left);
        EXPECT_FLOAT_EQ(quad.uv.uLeft, c.uv.uLeft) << what;
        EXPECT_FLOAT_EQ(quad.uv.vTop, c.uv.vTop) << what;
        EXPECT_FLOAT_EQ(quad.uv.uRight, c.uv.uRight) << what;
        EXPECT_FLOAT_EQ(quad.uv.vBottom, c.uv.vBottom) << what;
        EXPECT_FLOAT_EQ(quad.size.width, c.width) << what;
        EXPECT_FLOAT_EQ(quad.size.height, c.height) << what;
        const float hw = c.width / 2, hh = c.height / 2;
        const Expected strip[4] = {{-hw, hh, c.uv.uLeft, c.uv.vTop},
                                   {hw, hh, c.uv.uRight, c.uv.vTop},
                                   {-hw, -hh, c.uv.uLeft, c.uv.vBottom},
                                   {hw, -hh, c.uv.uRight, c.uv.vBottom}};
        // Updating the size must rebuild the vertices too, so no separate setSize call is needed
        // after it.
        expectStrip(quad, strip, what);
    }
}

// The texel rectangle is left empty here, so the size can come only from uv. The width is 0.5 *
// 256 = 128, and the height uses the absolute difference, |0.25 - 0.75| * 128 = 64, so that a
// flipped frame does not become negative.
TEST(Quad, HeightFromTextureIgnoresTheDirectionOfV) {
    Oqa engine{Oqa::BareTag{}};
    engine.hq2x = 1;
    Texture texture(256, 128, 0);
    Quad quad;
    quad.pTexture = &texture;
    quad.uv = UVRect{0.0f, 0.75f, 0.5f, 0.25f};
    quad.updateSizeFromTexture();
    EXPECT_FLOAT_EQ(quad.size.width, 128.0f);
    EXPECT_FLOAT_EQ(quad.size.height, 64.0f);
}

// Without a texture there is nothing to measure, so the earlier size stays and the vertex buffer
// is not written.
TEST(Quad, UpdateSizeWithoutTextureChangesNothing) {
    Oqa engine{Oqa::BareTag{}};
    Quad quad;
    quad.setSize(10, 20);
    const int before = engine.vbufferWrites;
    quad.updateSizeFromTexture();
    EXPECT_EQ(engine.vbufferWrites, before);
    EXPECT_FLOAT_EQ(quad.size.width, 10.0f);
    EXPECT_FLOAT_EQ(quad.size.height, 20.0f);
}

TEST(Quad, TiledQuadRepeatsTheTextureOneTexelPerUnit) {
    Oqa engine{Oqa::BareTag{}};
    engine.hq2x = 1;
    Texture texture(256, 256, 0);
    struct Case {
        const char* name;
        float w, h;
        float offsetX, offsetY;
        Expected expected[4];
    };
    // Coordinates are measured from the quad's centre: u = (x - offsetX) / 256 and v = -(y +
    // offsetY) / 256. In the scrolled case the left edge gives (-256 - 64) / 256 = -1.25 and the
    // top edge gives -(32 - 32) / 256 = 0.
    const Case cases[] = {
        // 512 wide on 256 texels: u runs over two whole repeats.
        {"twice across", 512, 64, 0, 0,
         {{-256, 32, -1, -0.125f}, {256, 32, 1, -0.125f}, {-256, -32, -1, 0.125f}, {256, -32, 1, 0.125f}}},
        // The offset scrolls the texture: 64 texels is a quarter of it.
        {"scrolled", 512, 64, 64, -32,
         {{-256, 32, -1.25f, 0}, {256, 32, 0.75f, 0}, {-256, -32, -1.25f, 0.25f}, {256, -32, 0.75f, 0.25f}}},
        {"one texture", 256, 256, 0, 0,
         {{-128, 128, -0.5f, -0.5f}, {128, 128, 0.5f, -0.5f}, {-128, -128, -0.5f, 0.5f}, {128, -128, 0.5f, 0.5f}}},
    };
    for (const Case& c : cases) {
        Quad quad;
        quad.pTexture = &texture;
        quad.uv = UVRect{0.25f, 0.25f, 0.5f, 0.5f};  // not used while tiled
        // The tiling flag, offset and texture are all inputs to the vertex build, so they are set
        // before setSize.
        quad.bTiled = true;
        quad.tileOffset.x = c.offsetX;
        quad.tileOffset.y = c.offsetY;
        quad.setSize(c.w, c.h);
        expectStrip(quad, c.expected, c.name);
        // The offset moves both ends equally, so the span depends on the width alone: 512 / 256 =
        // 2 repeats, scrolled or not.
        EXPECT_FLOAT_EQ(quad.vertexBuffer.data[1].u - quad.vertexBuffer.data[0].u, c.w / 256.0f) << c.name;
    }
}

// Tiling needs the texture's size as a divisor. Without one the quad falls back to its frame, so u
// ends at 1 although the quad is 512 wide.
TEST(Quad, TiledQuadWithoutTextureKeepsTheFrameCoordinates) {
    Oqa engine{Oqa::BareTag{}};
    Quad quad;
    quad.bTiled = true;
    quad.setSize(512, 64);
    const Expected strip[4] = {{-256, 32, 0, 0}, {256, 32, 1, 0}, {-256, -32, 0, 1}, {256, -32, 1, 1}};
    expectStrip(quad, strip, "no texture");
}

TEST(Quad, AnchorsUseTheQuadSize) {
    // A 32 x 16 frame cut with a half-texel shift: anchor 7 puts its top-left
    // corner on the renderable's position.
    Oqa engine{Oqa::BareTag{}};
    Quad quad;
    quad.setSize(32, 16);
    // A leftover origin must be replaced, not added to: the result is -16 and 8, where adding
    // would give -16.5 and 8.5. The size has to be set beforehand, since the anchor is computed
    // from it.
    quad.origin = {-0.5f, 0.5f, 0.0f};
    quad.setOriginAlignment(7);
    EXPECT_FLOAT_EQ(quad.origin.x, -16.0f);
    EXPECT_FLOAT_EQ(quad.origin.y, 8.0f);
    EXPECT_FLOAT_EQ(quad.origin.z, 0.0f);
    // The left-top vertex, shifted by -origin, lands on (0, 0).
    EXPECT_FLOAT_EQ(quad.vertexBuffer.data[0].x - quad.origin.x, 0.0f);
    EXPECT_FLOAT_EQ(quad.vertexBuffer.data[0].y - quad.origin.y, 0.0f);
}

namespace {

// Untextured skins drawn on a real device, read back from the frame.
class SkinDrawing : public testing::Test {
protected:
    // Stays null when the test is skipped for lack of a window; resetting a null pointer in
    // TearDown does nothing.
    std::unique_ptr<GraphicsScene> scene;

    void SetUp() override {
        SKIP_WITHOUT_WINDOW();
        // The logical screen at 0.4 pixels per unit.
        scene = std::make_unique<GraphicsScene>(GraphicsScene::WINDOW_320x200);
        // The 320 x 200 request becomes 320 x 192 to keep the 0.6 shape, which gives 320 / 800 =
        // 192 / 480 = 0.4 on both axes. pixelAt depends on that factor, so a different size stops
        // the test.
        ASSERT_EQ(scene->graphics->windowWidth, 320);
        ASSERT_EQ(scene->graphics->windowHeight, 192);
        scene->graphics->setInitialFrameRenderState();
        // Opaque black is the background that the checks outside each shape expect to read as 0.
        scene->graphics->clearDevice(0xFF000000u);
        scene->graphics->resetWorldTransform();
    }
    void TearDown() override { scene.reset(); }
    // The pixel showing world point (x, y): x from -400, y from 240 down.
    static uint32_t pixelAt(const MemoryImageFile& frame, float x, float y) {
        const int column = static_cast<int>((x + 400.0f) * 0.4f);
        const int row = static_cast<int>((240.0f - y) * 0.4f);
        return frame.pixels[row * frame.width + column] & 0x00FFFFFFu;
    }
};

}  // namespace

TEST_F(SkinDrawing, QuadDrawsInTheRenderableColourFromItsOrigin) {
    Renderable renderable;
    renderable.color = 0xFF00FF00u;  // opaque green
    Quad quad;
    quad.setSize(200, 100);
    quad.setOriginAlignment(7);  // top-left corner at (0, 0): covers x 0..200, y -100..0
    const int verticesBefore = OQA->vertices;
    // The transform applies the origin shift and must precede the draw; the alignment leaves the
    // vertices centred.
    quad.applyXform();
    quad.draw(&renderable);
    EXPECT_EQ(OQA->vertices, verticesBefore + 4);
    // Drawing writes the renderable's colour over the white that setSize stored, so the vertices
    // stay green afterwards.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(quad.vertexBuffer.data[i].color, 0xFF00FF00u) << i;

    // The frame is read back after the draw, and the test owns the returned image.
    std::unique_ptr<MemoryImageFile> frame(scene->graphics->grabFrame());
    ASSERT_NE(frame, nullptr);
    struct Case {
        float x, y;
        uint32_t rgb;
    };
    // Three points lie inside, then one beyond each edge. They keep at least 10 units, or 4
    // pixels, from the edges, so rounding at the border cannot change the result.
    const Case cases[] = {
        {100, -50, 0x00FF00u}, {10, -10, 0x00FF00u}, {190, -90, 0x00FF00u},
        {-10, -50, 0u},        {100, 10, 0u},        {210, -50, 0u}, {100, -110, 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(pixelAt(*frame, c.x, c.y), c.rgb) << "(" << c.x << ", " << c.y << ")";
    EXPECT_EQ(scene->graphics->firstGLError, 0u);
}

TEST_F(SkinDrawing, GridDrawsEveryCell) {
    Renderable renderable;
    // The blue byte lies just below alpha, then green, then red in the lowest byte, which is why
    // the expected pixels below read 0xFF0000.
    renderable.color = 0xFFFF0000u;  // opaque blue
    // The cells are locals declared before the grid, so they outlive it while it holds their
    // addresses. Cells in one column share a width and cells in one row share a height.
    Quad left, right, below;
    left.setSize(100, 100);
    right.setSize(50, 100);
    below.setSize(100, 60);
    Quad belowRight;
    belowRight.setSize(50, 60);
    SkinGrid grid;
    // The dimensions come first, then the cells by column and row, and build last, once the cell
    // sizes are known.
    grid.setDimensions(2, 2);
    grid.setCell(0, 0, &left);
    grid.setCell(1, 0, &right);
    grid.setCell(0, 1, &below);
    grid.setCell(1, 1, &belowRight);
    grid.build();  // 150 x 160 around (0, 0)
    const int verticesBefore = OQA->vertices;
    grid.applyXform();
    grid.draw(&renderable);
    // Four cells of four vertices each; a skipped cell would lower the count by 4.
    EXPECT_EQ(OQA->vertices, verticesBefore + 16);

    std::unique_ptr<MemoryImageFile> frame(scene->graphics->grabFrame());
    ASSERT_NE(frame, nullptr);
    struct Case {
        float x, y;
        uint32_t rgb;
    };
    // The columns meet at x = -75 + 100 = 25 and the rows at y = 80 - 100 = -20, so the first four
    // points fall in four different cells. The others lie 10 units outside each side.
    const Case cases[] = {
        {-40, 40, 0xFF0000u},  {50, 40, 0xFF0000u}, {-40, -40, 0xFF0000u}, {50, -60, 0xFF0000u},
        {-85, 0, 0u},          {85, 0, 0u},         {0, 90, 0u},           {0, -90, 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(pixelAt(*frame, c.x, c.y), c.rgb) << "(" << c.x << ", " << c.y << ")";
    EXPECT_EQ(scene->graphics->firstGLError, 0u);
}
