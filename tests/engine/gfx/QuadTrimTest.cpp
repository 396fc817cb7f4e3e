// Quads of alpha-blended pictures cut down to the texels that can show:
// the rectangle found in a picture's frame, and scenes drawn with the cut
// quads and with whole ones, read back as the same frame from fewer
// fragments.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Texture.h"
#include "support/FragmentCount.h"
#include "support/GraphicsScene.h"
#include "support/PictureFixtures.h"
#include "support/PngFile.h"
#include "support/TempHome.h"

namespace quadtrimtest {

// An 8 x 8 picture, transparent but for the given texels.
std::unique_ptr<MemoryImageFile> picture8x8(const std::vector<ImagePoint>& shown) {
    auto picture = std::make_unique<MemoryImageFile>(8, 8);
    picture->clear(nullptr, false);
    for (const ImagePoint& p : shown) picture->pixels[p.y * 8 + p.x] = rgba(255, 255, 255, 1);
    return picture;
}

std::string rectText(const ImageRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Makes a renderable of the skin at x, y, turned by angle, scaled.
Renderable* placeSprite(OqaBase& parent, Skin* skin, float x, float y, float scale, float angle = 0.0f,
                   uint32_t colour = 0xFFFFFFFFu) {
    Renderable* r = new Renderable();
    parent.appendChild(r);
    r->color = colour;
    const Vector position(x, y, 0.0f);
    const Vector rotation(0.0f, 0.0f, angle);
    const Vector scales(scale, scale, 1.0f);
    r->setTransform(skin, &position, &rotation, &scales, nullptr);
    return r;
}

// A soft disc of radius 6 round (16, 16) of a 32 x 32 picture, its colour
// changing across it.
uint32_t discTexel(int x, int y) {
    const float d = std::hypot(float(x) + 0.5f - 16.0f, float(y) + 0.5f - 16.0f);
    const int alpha = d >= 6.0f ? 0 : d <= 3.0f ? 255 : int(255.0f * (6.0f - d) / 3.0f);
    return rgba(uint32_t(40 + 6 * x), uint32_t(200 - 5 * y), 90, uint32_t(alpha));
}

// An opaque 256 x 256 picture with an alpha channel (a power of two: its
// edges wrap onto each other, not onto transparent padding), its colour
// changing across it.
uint32_t opaqueTexel(int x, int y) {
    return rgba(uint32_t(15 * x) & 0xFFu, uint32_t(255 - 12 * y) & 0xFFu, uint32_t(8 * (x + y)) & 0xFFu);
}

// Two 32 x 32 frames side by side: the left one's bar touches the right
// frame, whose blob sits in its lower left.
uint32_t atlasTexel(int x, int y) {
    if (x >= 20 && x < 32 && y >= 10 && y < 14) return rgba(250, 20, 20, 200);
    if (x >= 34 && x < 44 && y >= 22 && y < 29) return rgba(20, 20, 250, uint32_t(60 + 20 * (x - 34)));
    return rgba(0, 0, 0, 0);
}

}  // namespace quadtrimtest

using namespace quadtrimtest;

TEST(VisibleTexels, RectOfAFrameCoversEveryTexelTheFilterMayRead) {
    struct Case {
        const char* name;
        std::vector<ImagePoint> shown;
        ImageRect frame;
        int realSize;
        ImageRect expected;  // left, top, bottom, right
    };
    const Case cases[] = {
        {"one texel: one more all round", {{3, 4}}, {0, 0, 8, 8}, 16, {2, 3, 6, 5}},
        {"a corner texel: cut at the frame", {{0, 0}}, {0, 0, 8, 8}, 16, {0, 0, 2, 2}},
        {"two texels: the rectangle round both", {{1, 6}, {5, 2}}, {0, 0, 8, 8}, 16, {0, 1, 8, 7}},
        {"nothing shows", {}, {0, 0, 8, 8}, 16, {0, 0, 0, 0}},
        {"a texel of the next frame, beside this one's edge", {{4, 2}}, {0, 0, 8, 4}, 16, {3, 1, 4, 4}},
        {"a texel two beside the edge reaches nothing", {{5, 2}}, {0, 0, 8, 4}, 16, {0, 0, 0, 0}},
        {"the opposite edge, wrapped round an unpadded texture", {{7, 2}}, {0, 0, 8, 4}, 8, {0, 1, 4, 1}},
        {"the padding beside a padded texture hides the opposite edge", {{7, 2}}, {0, 0, 8, 4}, 16, {0, 0, 0, 0}},
        {"the row below wraps to the top of an unpadded texture", {{2, 0}}, {0, 4, 8, 8}, 8, {1, 7, 8, 4}},
    };
    Oqa engine{Oqa::BareTag{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = picture8x8(c.shown);
        const ImageRect got = Texture::findVisibleRect(*picture, c.realSize, c.realSize, c.frame);
        EXPECT_EQ(rectText(got), rectText(c.expected));
    }
}

namespace quadtrimtest {

const char* const BILINEAR_800x480 =
    "[OqaGraphics]\nvideoModeWidth=800\nvideoModeHeight=480\nbFullScreen=No\nbBilinearFilter=Yes\n"
    "[OqaInput]\nbTrackJoystick=No\n";

struct Drawn {
    std::vector<uint32_t> pixels;
    FragmentCount fragments;
};

// The scene's sprites drawn with cut quads or whole ones.
Drawn drawSprites(GraphicsScene& scene, Context& context, bool bTrim) {
    OqaGraphics& graphics = *scene.graphics;
    graphics.bTrimQuads = bTrim;
    auto frame = [&] {
        ++OQA->frameCount;
        graphics.setInitialFrameRenderState();
        context.tick(0, 0);
        context.render();
        graphics.finishDrawing();
    };
    Drawn drawn;
    drawn.fragments = countFragments(graphics, frame);
    frame();
    drawn.pixels = scene.snapshot().pixels;
    EXPECT_EQ(graphics.firstGLError, 0u);
    graphics.bTrimQuads = true;
    return drawn;
}

}  // namespace quadtrimtest

TEST(QuadTrim, CutQuadsDrawTheSameFrameFromFewerFragments) {
    SKIP_WITHOUT_WINDOW();
    struct Case {
        const char* name;
        const char* config;
    };
    const Case cases[] = {{"nearest", GraphicsScene::WINDOW_800x480}, {"bilinear", BILINEAR_800x480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsScene scene(c.config);
        writeTgaPicture("disc.tga", 32, 32, discTexel);
        writeTgaPicture("atlas.tga", 64, 32, atlasTexel);
        writeTgaPicture("tile.tga", 256, 256, opaqueTexel);
        writeFileBytes("atlas.tga.ini",
                       "[Skin 0]\nleft=0\ntop=0\nwidth=32\nheight=32\n[Skin 1]\nleft=32\ntop=0\nwidth=32\nheight=32\n");
        {
            Texture disc(L"disc.tga", 0);
            Texture atlas(L"atlas.tga", 0);
            Texture tile(L"tile.tga", 0);
            Context context;
            context.clearColor = 0xFF203040u;
            // Whole positions, between pixels, magnified, minified, turned,
            // tinted and faded, and overlapping; an opaque picture over
            // them in white, an opaque tint and a translucent one.
            placeSprite(context, disc.skins[0], -300, 100, 1.0f);
            placeSprite(context, disc.skins[0], -200.3f, 100.7f, 1.0f);
            placeSprite(context, disc.skins[0], -100, 100, 2.5f);
            placeSprite(context, disc.skins[0], 0, 100, 0.6f);
            placeSprite(context, disc.skins[0], 100, 100, 1.7f, 0.4f);
            placeSprite(context, disc.skins[0], 200, 100, 3.0f, 0.0f, rgba(255, 128, 64, 128));
            placeSprite(context, disc.skins[0], 215.5f, 110.25f, 2.0f, -1.1f);
            placeSprite(context, atlas.skins[0], -200, -100, 3.0f, 0.2f);
            placeSprite(context, atlas.skins[1], 0, -100, 2.2f);
            placeSprite(context, atlas.skins[1], 150.5f, -90.5f, 0.8f, 2.5f);
            placeSprite(context, tile.skins[0], 220, 100, 0.2f, 0.3f);
            placeSprite(context, tile.skins[0], 300.5f, -100.25f, 0.3f, 0.0f, rgba(200, 100, 50));
            placeSprite(context, tile.skins[0], 310, -60, 0.4f, 0.7f, rgba(255, 255, 255, 128));

            const Drawn whole = drawSprites(scene, context, false);
            const Drawn cut = drawSprites(scene, context, true);
            ASSERT_EQ(whole.pixels.size(), cut.pixels.size());
            size_t differing = 0;
            for (size_t i = 0; i < whole.pixels.size(); ++i)
                if (whole.pixels[i] != cut.pixels[i]) ++differing;
            EXPECT_EQ(differing, 0u);
            ASSERT_TRUE(whole.fragments.bCounted && cut.fragments.bCounted);
            EXPECT_EQ(cut.fragments.written, whole.fragments.written);
            EXPECT_LT(cut.fragments.shaded, whole.fragments.shaded);
            writeFramePng(testOutputPath(std::string("quad-trim-") + c.name + ".png"), scene.graphics->windowWidth,
                          scene.graphics->windowHeight);
        }
    }
}

TEST(QuadTrim, ASpriteShadesItsVisibleTexelsAndOneRoundThem) {
    SKIP_WITHOUT_WINDOW();
    GraphicsScene scene;
    // An opaque 8 x 8 square in the middle of a 32 x 32 picture, one texel a
    // pixel: 10 x 10 fragments cut, 32 x 32 whole; 64 written either way.
    writeTgaPicture("square.tga", 32, 32, [](int x, int y) {
        return x >= 12 && x < 20 && y >= 12 && y < 20 ? opaque::WHITE : rgba(255, 255, 255, 0);
    });
    Texture square(L"square.tga", 0);
    Context context;
    placeSprite(context, square.skins[0], 0, 0, 1.0f);
    struct Case {
        bool bTrim;
        uint64_t shaded;
    };
    for (const Case& c : {Case{false, 1024}, Case{true, 100}}) {
        SCOPED_TRACE(c.bTrim);
        const Drawn drawn = drawSprites(scene, context, c.bTrim);
        ASSERT_TRUE(drawn.fragments.bCounted);
        EXPECT_EQ(drawn.fragments.written, 64u);
        EXPECT_EQ(drawn.fragments.shaded, c.shaded);
    }
}

TEST(QuadTrim, OpaqueFramesInOpaqueColoursDrawWithoutBlending) {
    SKIP_WITHOUT_WINDOW();
    GraphicsScene scene;
    writeTgaPicture("tile.tga", 256, 256, opaqueTexel);
    Texture tile(L"tile.tga", 0);
    Context context;
    // Blending and not, by turns, each its own draw call; all blended, one.
    placeSprite(context, tile.skins[0], -40, 0, 0.1f);
    placeSprite(context, tile.skins[0], 0, 0, 0.1f, 0.0f, rgba(255, 255, 255, 128));
    placeSprite(context, tile.skins[0], 40, 0, 0.1f, 0.0f, rgba(90, 180, 255));
    struct Case {
        bool bTrim;
        int drawCalls;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 3}}) {
        SCOPED_TRACE(c.bTrim);
        drawSprites(scene, context, c.bTrim);
        EXPECT_EQ(scene.graphics->drawCalls, c.drawCalls);
    }
}
