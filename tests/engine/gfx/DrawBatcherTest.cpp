// Batched drawing: scenes drawn with consecutive draws of one state gathered
// into one call, and drawn again one call per draw, read back as the same
// frame; the draw-call counter says how many calls each way took.
#include "engine/gfx/DrawBatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Texture.h"
#include "fx/ClippedQuad.h"
#include "game/paths/MeshSkin.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/PictureFixtures.h"
#include "support/PngFile.h"

namespace drawbatchertest {

// A line of text drawn in the object's frame, in tree order with the sprites.
class TextLine : public Renderable {
public:
    FontQuad* font = nullptr;
    std::wstring text;
    void render() override { font->drawTextWith(this, 0, text); }
};

struct Pictures {
    // Half-transparent red, opaque green, mostly opaque blue, opaque white:
    // 4 x 4 pictures, one skin each.
    std::unique_ptr<Texture> red = solidTexture(rgba(255, 0, 0, 128), true);
    std::unique_ptr<Texture> green = solidTexture(rgba(0, 255, 0), false);
    std::unique_ptr<Texture> blue = solidTexture(rgba(0, 0, 255, 200), true);
    std::unique_ptr<Texture> white = solidTexture(rgba(255, 255, 255), false);
    GlyphFont glyphs{5, 8, 1};
    Pictures() { glyphs.finish(); }
};

Quad* skinOf(Texture& texture) { return static_cast<Quad*>(texture.skins[0]); }

Renderable* sprite(OqaBase& parent, Skin* skin, float x, float y, float scale, uint32_t colour = 0xFFFFFFFFu) {
    Renderable* r = new Renderable();
    parent.appendChild(r);
    r->color = colour;
    const Vector position(x, y, 0.0f);
    const Vector scales(scale, scale, 1.0f);
    r->setTransform(skin, &position, nullptr, &scales, nullptr);
    return r;
}

struct Scene {
    const char* name;
    std::function<void(Context&, Pictures&)> build;
    // A point of the frame and its colour, drawn the same either way.
    int x, y;
    uint32_t expected;
    int batchedCalls;
    int unbatchedCalls;
};

const Scene SCENES[] = {
    {"two textures interleaved in tree order, overlapping",
     [](Context& c, Pictures& p) {
         // Red, green, red, green, each 40 units wide, 20 apart: every one covers half the one before.
         for (int i = 0; i < 8; ++i) sprite(c, skinOf(i % 2 ? *p.green : *p.red), -140.0f + 20.0f * i, 0, 10.0f);
     },
     // The last red over the third green: half red over green.
     -30, 0, rgba(128, 127, 0), 8, 8},
    {"a clipped quad between two sprites",
     [](Context& c, Pictures& p) {
         sprite(c, skinOf(*p.red), -20, 0, 10.0f);
         ClippedQuad* clipped = new ClippedQuad();
         clipped->setSource(skinOf(*p.red));
         clipped->clipHorizontal(1.0f, 1.0f);
         sprite(c, clipped, 0, 0, 10.0f)->bOwnsSkin = true;
         sprite(c, skinOf(*p.red), 20, 0, 10.0f);
     },
     // The clipped quad joins the reds' batch.
     // The clipped red over the first one, 20 units wide.
     -20, 0, rgba(192, 4, 8), 1, 3},
    {"text over sprites",
     [](Context& c, Pictures& p) {
         for (int i = 0; i < 4; ++i) sprite(c, skinOf(*p.blue), -60.0f + 40.0f * i, 0, 10.0f);
         TextLine* line = new TextLine();
         line->font = p.glyphs.font.get();
         line->text = L"ABAB";
         c.appendChild(line);
         const Vector at(-50.0f, 10.0f, 0.0f);
         line->setTransform(nullptr, &at, nullptr, nullptr, nullptr);
     },
     // Off the glyphs: blue over the background.
     -60, -15, rgba(0, 3, 207), 2, 5},
    {"opaque and alpha-blended, replaced and tinted, mixed",
     [](Context& c, Pictures& p) {
         sprite(c, skinOf(*p.white), -40, 0, 10.0f);
         sprite(c, skinOf(*p.red), -20, 0, 10.0f);
         sprite(c, skinOf(*p.white), 0, 0, 10.0f, rgba(0, 0, 255));
         sprite(c, skinOf(*p.red), 20, 0, 10.0f, rgba(255, 255, 255, 128));
         sprite(c, skinOf(*p.green), 40, 0, 10.0f);
         sprite(c, skinOf(*p.blue), 60, 0, 10.0f, rgba(255, 255, 0));
     },
     // The tinted red (alpha a quarter) over the opaque white.
     10, 0, rgba(255, 191, 191), 6, 6},
    {"white and tinted sprites of one picture",
     [](Context& c, Pictures& p) {
         sprite(c, skinOf(*p.red), -20, 0, 10.0f);
         sprite(c, skinOf(*p.red), 0, 0, 10.0f, rgba(255, 255, 255, 128));
         sprite(c, skinOf(*p.red), 20, 0, 10.0f);
     },
     // One batch: white red over the tinted red (alpha a quarter) over the background.
     10, 0, rgba(160, 6, 12), 1, 3},
    {"a mesh skin between sprites",
     [](Context& c, Pictures& p) {
         sprite(c, skinOf(*p.red), -30, 0, 10.0f);
         sprite(c, skinOf(*p.red), -10, 0, 10.0f);
         MeshSkin* mesh = new MeshSkin();
         mesh->init(4, 3);
         mesh->setFromQuad(skinOf(*p.blue), false, false, false);
         mesh->layoutRectangle(60.0f, 30.0f);
         mesh->buildStripIndices();
         sprite(c, mesh, 0, 0, 1.0f)->bOwnsSkin = true;
         sprite(c, skinOf(*p.red), 10, 0, 10.0f);
         sprite(c, skinOf(*p.red), 30, 0, 10.0f);
     },
     // Red, blue, red: the last red over blue over red over red.
     20, 0, rgba(192, 0, 51), 3, 6},
    {"a context with its own camera between sprites",
     [](Context& c, Pictures& p) {
         sprite(c, skinOf(*p.red), -100, 0, 10.0f);
         Context* inner = new Context();
         c.appendChild(inner);
         // The inner camera looks 100 units further right.
         inner->pCamera->eye.x += 100.0f;
         inner->pCamera->target.x += 100.0f;
         sprite(*inner, skinOf(*p.red), 100, 0, 10.0f);
         sprite(*inner, skinOf(*p.green), 120, 0, 10.0f);
         sprite(c, skinOf(*p.red), -80, 0, 10.0f);
     },
     // The inner sprites show at 0 and 20, under nothing else.
     25, 0, rgba(0, 255, 0), 4, 4},
};

struct Frame {
    std::vector<uint32_t> pixels;
    uint32_t probe = 0;
    int drawCalls = 0;
};

Frame drawScene(GraphicsScene& scene, const Scene& s, bool bBatching) {
    Pictures pictures;
    Frame frame;
    {
        Context context;
        context.clearColor = 0xFF201000u;
        s.build(context, pictures);
        OqaGraphics& graphics = *scene.graphics;
        graphics.bBatching = bBatching;
        ++OQA->frameCount;
        graphics.setInitialFrameRenderState();
        context.tick(0, 0);
        context.render();
        graphics.finishDrawing();
        frame.drawCalls = graphics.drawCalls;
        GraphicsScene::Snapshot shot = scene.snapshot();
        frame.pixels = shot.pixels;
        frame.probe = shot.pixelAt(s.x, s.y);
        writeFramePng(testOutputPath(std::string(bBatching ? "batched-" : "unbatched-") +
                                     std::to_string(&s - SCENES) + ".png"),
                      graphics.windowWidth, graphics.windowHeight);
        EXPECT_EQ(graphics.firstGLError, 0u);
        graphics.bBatching = true;
    }
    return frame;
}

}  // namespace drawbatchertest

using namespace drawbatchertest;

TEST(DrawBatcher, BatchedAndUnbatchedScenesReadBackTheSameFrame) {
    SKIP_WITHOUT_WINDOW();
    GraphicsScene scene;
    for (const Scene& s : SCENES) {
        SCOPED_TRACE(s.name);
        const Frame batched = drawScene(scene, s, true);
        const Frame unbatched = drawScene(scene, s, false);
        EXPECT_TRUE(sameColour(unbatched.probe, s.expected, 1));
        EXPECT_TRUE(sameColour(batched.probe, s.expected, 1));
        EXPECT_EQ(batched.drawCalls, s.batchedCalls);
        EXPECT_EQ(unbatched.drawCalls, s.unbatchedCalls);
        ASSERT_EQ(batched.pixels.size(), unbatched.pixels.size());
        size_t differing = 0;
        for (size_t i = 0; i < batched.pixels.size(); ++i)
            if (batched.pixels[i] != unbatched.pixels[i]) ++differing;
        EXPECT_EQ(differing, 0u);
    }
}

TEST(DrawBatcher, TwoThousandSpritesOfOneSkinTakeOneDrawCall) {
    SKIP_WITHOUT_WINDOW();
    GraphicsScene scene;
    auto texture = solidTexture(rgba(255, 0, 0, 128), true);
    struct Case {
        bool bBatching;
        int drawCalls;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 2000}}) {
        SCOPED_TRACE(c.bBatching);
        Context context;
        for (int i = 0; i < 2000; ++i)
            sprite(context, skinOf(*texture), -390.0f + static_cast<float>(i % 40) * 20.0f,
                   -230.0f + static_cast<float>(i / 40) * 9.0f, 2.0f);
        scene.graphics->bBatching = c.bBatching;
        scene.graphics->setInitialFrameRenderState();
        context.tick(0, 0);
        context.render();
        scene.graphics->finishDrawing();
        EXPECT_EQ(scene.graphics->drawCalls, c.drawCalls);
        EXPECT_EQ(OQA->renderablesDrawn, 2000);
        OQA->renderablesDrawn = 0;
        // A new frame counts from zero.
        scene.graphics->setInitialFrameRenderState();
        EXPECT_EQ(scene.graphics->drawCalls, 0);
    }
    scene.graphics->bBatching = true;
}
