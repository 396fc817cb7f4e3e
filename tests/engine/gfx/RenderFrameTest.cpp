// One frame of the graphics layer end to end, in a real OpenGL window (SDL's
// offscreen driver in headless runs): a context with its camera draws a
// textured quad from an atlas, a picture split into tiles and a skin grid
// built from atlas quads; the frame is read back and compared point by point,
// before and after the presentation was released and restored.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/SkinGrid.h"
#include "engine/gfx/Texture.h"
#include "support/GraphicsScene.h"
#include "support/PictureFixtures.h"

namespace {

const uint32_t BACKGROUND = rgba(0, 16, 32);

// 64 x 32: a red square on the left, a green one on the right with a blue
// 8 x 8 corner at its top left.
uint32_t atlasPixel(int x, int y) {
    if (x < 32) return opaque::RED;
    return (x < 40 && y < 8) ? opaque::BLUE : opaque::GREEN;
}

// 300 x 200, split over two tiles at column 254 under the simulation: blue
// with one white column on each side of the seam's overlap (253 and 254).
uint32_t bigPixel(int x, int) { return (x == 253 || x == 254) ? opaque::WHITE : opaque::BLUE; }

Renderable* addRenderable(Context& context, Skin* skin, float x, float y, float scale, uint32_t color) {
    Renderable* r = new Renderable();
    context.appendChild(r);
    r->color = color;
    const Vector position(x, y, 0.0f);
    const Vector scales(scale, scale, 1.0f);
    r->setTransform(skin, &position, nullptr, &scales, nullptr);
    return r;
}

}  // namespace

TEST(RenderFrame, QuadTilesAndGridReadBackAsDrawn) {
    SKIP_WITHOUT_WINDOW();
    GraphicsScene scene;
    OqaGraphics& graphics = *scene.graphics;
    ASSERT_TRUE(graphics.bSimulate256x256TextureHW);

    writeTgaPicture("atlas.tga", 64, 32, atlasPixel);
    writeFileBytes("atlas.tga.ini",
                   "[Skin 0]\nleft=0\ntop=0\nwidth=32\nheight=32\n"
                   "[Skin 1]\nleft=32\ntop=0\nwidth=32\nheight=32\n");
    writeTgaPicture("big.tga", 300, 200, bigPixel);
    auto atlas = std::make_unique<Texture>(L"atlas.tga", 0);
    auto big = std::make_unique<Texture>(L"big.tga", 0);
    ASSERT_EQ(atlas->skins.size(), 2u);
    ASSERT_EQ(big->getTiles().size(), 2u);

    auto context = std::make_unique<Context>();
    context->clearColor = 0xFF201000u;
    // The textured quad, twice its size: x -282..-218, y 88..152.
    addRenderable(*context, atlas->skins[1], -250, 120, 2.0f, 0xFFFFFFFFu);
    // The tiled picture: x -150..150, y -160..40; column k at x = -150 + k.
    addRenderable(*context, big->skins[0], 0, -60, 1.0f, 0xFFFFFFFFu);
    // A grid of the two atlas quads side by side, tinted half grey: x 218..282, y 104..136.
    SkinGrid* grid = new SkinGrid();
    grid->setDimensions(2, 1);
    grid->setCell(0, 0, static_cast<Quad*>(atlas->skins[0]));
    grid->setCell(1, 0, static_cast<Quad*>(atlas->skins[1]));
    grid->build();
    Renderable* gridObject = addRenderable(*context, grid, 250, 120, 1.0f, 0xFF808080u);
    gridObject->bOwnsSkin = true;

    struct Case {
        const char* what;
        int x, y;
        uint32_t expected;
    };
    const Case cases[] = {
        {"background", 0, 200, BACKGROUND},
        {"quad centre", -250, 120, opaque::GREEN},
        {"quad's blue corner, scaled", -280, 150, opaque::BLUE},
        {"right of the corner", -264, 150, opaque::GREEN},
        {"outside the quad", -216, 120, BACKGROUND},
        {"tiles, first tile", -100, -60, opaque::BLUE},
        {"tiles, column 252", 102, -60, opaque::BLUE},
        {"tiles, column 253", 103, -60, opaque::WHITE},
        {"tiles, column 254", 104, -60, opaque::WHITE},
        {"tiles, column 255", 105, -60, opaque::BLUE},
        {"tiles, top row", 104, 39, opaque::WHITE},
        {"tiles, bottom row", 104, -160, opaque::WHITE},
        {"below the tiles", 104, -161, BACKGROUND},
        {"grid, red cell tinted", 234, 120, rgba(128, 0, 0)},
        {"grid, green cell tinted", 270, 120, rgba(0, 128, 0)},
        {"grid, blue corner tinted", 252, 134, rgba(0, 0, 128)},
    };
    auto frame = [&](const char* when) {
        SCOPED_TRACE(when);
        ++OQA->frameCount;
        OQA->texturesUsed = OQA->vertices = OQA->renderablesDrawn = 0;
        graphics.setInitialFrameRenderState();
        context->tick(0, 0);
        context->render();
        for (const Case& c : cases) {
            const uint32_t p = scene.pixelAt(c.x, c.y);
            EXPECT_TRUE(sameColour(p, c.expected, 1)) << c.what;
        }
        // The atlas (quad and grid) and the two tiles; 4 + 2 x 4 + 2 x 4 vertices.
        EXPECT_EQ(OQA->texturesUsed, 3);
        EXPECT_EQ(OQA->vertices, 20);
        EXPECT_EQ(OQA->renderablesDrawn, 3);
        EXPECT_EQ(graphics.firstGLError, 0u);
        graphics.present();
    };
    frame("first frame");

    // Released and restored: every texture comes back from its file.
    OQA->changeOQAmode(MODE_RELEASED);
    EXPECT_FALSE(atlas->isResident());
    EXPECT_FALSE(big->isResident());
    graphics.releasePresentation();
    ASSERT_TRUE(graphics.restorePresentation(true));
    OQA->changeOQAmode(MODE_OK);
    frame("after the restore");

    context.reset();
    big.reset();
    atlas.reset();
}
