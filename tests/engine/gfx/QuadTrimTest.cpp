// Quads of alpha-blended pictures cut down to the texels that can show:
// the rectangle and the outline found in a picture's frame, and scenes drawn
// with whole quads, their rectangles and their outlines, read back as the
// same frame from fewer fragments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/TexelOutline.h"
#include "engine/gfx/Texture.h"
#include "platform/WideText.h"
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

std::string outlineText(const TexelOutline& outline) {
    std::string text;
    for (int32_t i = 0; i < outline.count; ++i) {
        char corner[32];
        snprintf(corner, sizeof corner, "%s%g,%g", i ? " " : "", outline.corners[i].x, outline.corners[i].y);
        text += corner;
    }
    return text;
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

// A soft stroke three texels wide down the diagonal of a 32 x 32 picture:
// its outline is a band along it.
uint32_t strokeTexel(int x, int y) {
    const float d = std::fabs(float(x - y)) / std::sqrt(2.0f);
    const int alpha = d >= 3.0f ? 0 : int(255.0f * (3.0f - d) / 3.0f);
    return rgba(uint32_t(250 - 7 * y), uint32_t(30 + 7 * x), 160, uint32_t(alpha));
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

TEST(VisibleTexels, OutlineCutsTheCornersNoFragmentNeeds) {
    // Every visible texel's square grown by one texel all round stays
    // inside; corners round the outline from the highest.
    struct Case {
        const char* name;
        std::vector<ImagePoint> shown;
        const char* expected;
    };
    const Case cases[] = {
        {"one texel: its rectangle, nothing cut", {{3, 4}}, "2,3 5,3 5,6 2,6"},
        {"a line down the diagonal: a band along it",
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}},
         "0,0 3,0 8,5 8,8 5,8 0,3"},
        {"a line up the other diagonal: its two far corners cut",
         {{7, 0}, {6, 1}, {5, 2}, {4, 3}, {3, 4}, {2, 5}, {1, 6}, {0, 7}},
         "5,0 8,0 8,3 3,8 0,8 0,5"},
        {"a small disc: an octagon",
         {{3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {3, 5}, {4, 5}},
         "2,1 6,1 7,2 7,6 6,7 2,7 1,6 1,2"},
        {"nothing shows", {}, ""},
    };
    Oqa engine{Oqa::BareTag{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = picture8x8(c.shown);
        const TexelOutline got = Texture::findVisibleOutline(*picture, 16, 16, ImageRect{0, 0, 8, 8});
        EXPECT_EQ(outlineText(got), c.expected);
    }
}

TEST(VisibleTexels, OutlineOfARectangleCutByTheDiagonals) {
    // The rectangle 0,0 - 10,6 (left, top - right, bottom).
    struct Case {
        const char* name;
        int sumLow, sumHigh, diffLow, diffHigh;
        const char* expected;
    };
    const Case cases[] = {
        {"bounds it meets: the rectangle", 0, 16, -6, 10, "0,0 10,0 10,6 0,6"},
        {"all four corners cut", 2, 14, -4, 8, "2,0 8,0 10,2 10,4 8,6 2,6 0,4 0,2"},
        {"cuts meeting on the top edge", 5, 16, -6, 5, "5,0 10,5 10,6 0,6 0,5"},
        {"cuts crossing each other: a corner on a half texel", 4, 16, -6, 3, "3.5,0.5 9,6 0,6 0,4"},
        {"nothing left", 17, 20, -6, 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TexelOutline got =
            TexelOutline::cutRect(ImageRect{0, 0, 6, 10}, c.sumLow, c.sumHigh, c.diffLow, c.diffHigh);
        EXPECT_EQ(outlineText(got), c.expected);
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

// How quads of alpha-blended pictures are drawn.
enum class Trim { WHOLE, RECTANGLE, OUTLINE };

const char* trimName(Trim trim) {
    return trim == Trim::WHOLE ? "whole" : trim == Trim::RECTANGLE ? "rectangle" : "outline";
}

// The scene's sprites drawn with whole quads, their visible rectangles or
// their visible outlines.
Drawn drawSprites(GraphicsScene& scene, Context& context, Trim trim) {
    OqaGraphics& graphics = *scene.graphics;
    graphics.bTrimQuads = trim != Trim::WHOLE;
    graphics.bCutCorners = trim == Trim::OUTLINE;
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
    graphics.bCutCorners = false;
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
        writeTgaPicture("stroke.tga", 32, 32, strokeTexel);
        writeFileBytes("atlas.tga.ini",
                       "[Skin 0]\nleft=0\ntop=0\nwidth=32\nheight=32\n[Skin 1]\nleft=32\ntop=0\nwidth=32\nheight=32\n");
        {
            Texture disc(L"disc.tga", 0);
            Texture atlas(L"atlas.tga", 0);
            Texture tile(L"tile.tga", 0);
            Texture stroke(L"stroke.tga", 0);
            // The data set's round soft sprites: an exhaust puff and smoke.
            scene.files.useWad(utf8ToWide(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
            scene.files.bBypassWad = false;
            Texture exhaust(L"gfx/particleExhaust.tga", 0);
            Texture smoke(L"gfx/explosion5a.tga", 0);
            scene.files.bBypassWad = true;
            ASSERT_EQ(exhaust.skins.size(), 1u);
            ASSERT_EQ(smoke.skins.size(), 16u);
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
            // Bands and octagons the same ways, overlapping one another.
            placeSprite(context, stroke.skins[0], -330, -20, 1.0f);
            placeSprite(context, stroke.skins[0], -270, -10.75f, 2.2f, 0.3f);
            placeSprite(context, stroke.skins[0], -240.25f, 10, 0.7f, 0.0f, rgba(100, 255, 200, 90));
            // On whole pixels, turned or not, at scales whose fragments
            // fall neither on texels' edges nor on a step of the bilinear
            // weights' rounding: there the rasteriser's rounding may tip
            // either way, whatever triangles cover the fragment.
            const float scales[4] = {0.8f, 1.0f, 2.0f, 1.0f};
            for (int i = 0; i < 16; ++i) {
                const float x = -120.0f + 29.0f * float(i % 8);
                const float y = 10.0f - 33.0f * float(i / 8);
                placeSprite(context, smoke.skins[size_t(i)], x, y, 1.0f, i % 2 ? 0.6f : 0.0f,
                            rgba(255, 255, 255, uint32_t(40 + 13 * i)));
                placeSprite(context, exhaust.skins[0], x + 11.0f, y - 7.0f, scales[i % 4], 0.0f,
                            rgba(255, 200, 160, uint32_t(250 - 14 * i)));
            }
            placeSprite(context, exhaust.skins[0], 330, 180, 4.0f);

            const Drawn whole = drawSprites(scene, context, Trim::WHOLE);
            for (Trim trim : {Trim::RECTANGLE, Trim::OUTLINE}) {
                SCOPED_TRACE(trimName(trim));
                const Drawn cut = drawSprites(scene, context, trim);
                ASSERT_EQ(whole.pixels.size(), cut.pixels.size());
                size_t differing = 0;
                for (size_t i = 0; i < whole.pixels.size(); ++i)
                    if (whole.pixels[i] != cut.pixels[i]) ++differing;
                EXPECT_EQ(differing, 0u);
                ASSERT_TRUE(whole.fragments.bCounted && cut.fragments.bCounted);
                EXPECT_EQ(cut.fragments.written, whole.fragments.written);
                EXPECT_LT(cut.fragments.shaded, whole.fragments.shaded);
            }
            // Only bilinear filtering cuts the corners.
            const Drawn rectangles = drawSprites(scene, context, Trim::RECTANGLE);
            const Drawn outlines = drawSprites(scene, context, Trim::OUTLINE);
            if (c.config == BILINEAR_800x480)
                EXPECT_LT(outlines.fragments.shaded, rectangles.fragments.shaded);
            else
                EXPECT_EQ(outlines.fragments.shaded, rectangles.fragments.shaded);
            writeFramePng(testOutputPath(std::string("quad-trim-") + c.name + ".png"), scene.graphics->windowWidth,
                          scene.graphics->windowHeight);
        }
    }
}

TEST(QuadTrim, ASpriteShadesItsVisibleTexelsAndOneRoundThem) {
    SKIP_WITHOUT_WINDOW();
    GraphicsScene scene;
    // An opaque 8 x 8 square in the middle of a 32 x 32 picture, one texel a
    // pixel: 10 x 10 fragments cut (its outline cuts no corner), 32 x 32
    // whole; 64 written either way.
    writeTgaPicture("square.tga", 32, 32, [](int x, int y) {
        return x >= 12 && x < 20 && y >= 12 && y < 20 ? opaque::WHITE : rgba(255, 255, 255, 0);
    });
    Texture square(L"square.tga", 0);
    Context context;
    placeSprite(context, square.skins[0], 0, 0, 1.0f);
    struct Case {
        Trim trim;
        uint64_t shaded;
    };
    for (const Case& c : {Case{Trim::WHOLE, 1024}, Case{Trim::RECTANGLE, 100}, Case{Trim::OUTLINE, 100}}) {
        SCOPED_TRACE(trimName(c.trim));
        const Drawn drawn = drawSprites(scene, context, c.trim);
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
        Trim trim;
        int drawCalls;
    };
    for (const Case& c : {Case{Trim::WHOLE, 1}, Case{Trim::OUTLINE, 3}}) {
        SCOPED_TRACE(trimName(c.trim));
        drawSprites(scene, context, c.trim);
        EXPECT_EQ(scene.graphics->drawCalls, c.drawCalls);
    }
}

TEST(QuadTrim, ARoundSpriteShadesNoCornersUnderBilinearFiltering) {
    SKIP_WITHOUT_WINDOW();
    // The soft disc shows texels 10 to 21 across and down: its rectangle is
    // 9 to 23, 14 x 14 fragments at one texel a pixel, and its outline cuts
    // a corner of 3 x 3 texels' half from each, 196 - 4 x 4.5. A quarter
    // pixel across keeps every pixel's centre off the edges. Nearest
    // filtering keeps the rectangle.
    struct Case {
        const char* name;
        const char* config;
        uint64_t shaded[3];  // whole, rectangle, outline
    };
    const Case cases[] = {
        {"bilinear", BILINEAR_800x480, {1024, 196, 178}},
        {"nearest", GraphicsScene::WINDOW_800x480, {1024, 196, 196}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsScene scene(c.config);
        writeTgaPicture("disc.tga", 32, 32, discTexel);
        Texture disc(L"disc.tga", 0);
        Context context;
        placeSprite(context, disc.skins[0], 0.25f, 0, 1.0f);
        uint64_t written = 0;
        for (Trim trim : {Trim::WHOLE, Trim::RECTANGLE, Trim::OUTLINE}) {
            SCOPED_TRACE(trimName(trim));
            const Drawn drawn = drawSprites(scene, context, trim);
            ASSERT_TRUE(drawn.fragments.bCounted);
            if (trim == Trim::WHOLE) written = drawn.fragments.written;
            EXPECT_EQ(drawn.fragments.written, written);
            EXPECT_EQ(drawn.fragments.shaded, c.shaded[int(trim)]);
        }
    }
}

TEST(QuadTrim, OutlinesOfOnePictureJoinOneDrawCall) {
    SKIP_WITHOUT_WINDOW();
    GraphicsScene scene(BILINEAR_800x480);
    // Octagons and bands of one picture, turned or not, faded or not.
    writeTgaPicture("pair.tga", 64, 32, [](int x, int y) { return x < 32 ? discTexel(x, y) : strokeTexel(x - 32, y); });
    writeFileBytes("pair.tga.ini",
                   "[Skin 0]\nleft=0\ntop=0\nwidth=32\nheight=32\n[Skin 1]\nleft=32\ntop=0\nwidth=32\nheight=32\n");
    Texture pair(L"pair.tga", 0);
    Context batch;
    placeSprite(batch, pair.skins[0], -100, 0, 1.0f);
    placeSprite(batch, pair.skins[1], -50, 20, 2.0f, 0.5f);
    placeSprite(batch, pair.skins[0], 0, 0, 1.5f, 1.0f, rgba(255, 255, 255, 100));
    placeSprite(batch, pair.skins[1], 50, 0, 1.0f);
    const Drawn whole = drawSprites(scene, batch, Trim::WHOLE);
    const Drawn outlines = drawSprites(scene, batch, Trim::OUTLINE);
    EXPECT_EQ(scene.graphics->drawCalls, 1);
    EXPECT_LT(outlines.fragments.shaded, whole.fragments.shaded);
    EXPECT_TRUE(outlines.pixels == whole.pixels);
}
