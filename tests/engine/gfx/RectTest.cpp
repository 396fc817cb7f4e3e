/*
 * Checks a rectangle in two ways: the arithmetic that moves a point inside it, and the pixels its
 * draw calls leave in a real window. The clamp cases need no window and compare floats exactly,
 * because each expected coordinate is either the input or an edge. The drawing cases share one
 * scene and one camera, and each clears the frame and renders the camera before it draws, so no
 * case sees the pixels of the one before. Single window pixels are then read back.
 */
#include "engine/gfx/Rect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Matrix.h"
#include "engine/gfx/OqaGraphics.h"
#include "support/GraphicsScene.h"

TEST(Rect, ClampPointMovesThePointInside) {
    // The arguments are left, top, right, bottom with y pointing up, so the top, 20, is the larger
    // y.
    const Rect box(-10.0f, 20.0f, 30.0f, -5.0f);
    struct Case {
        const char* name;
        Rect rect;
        float x, y;
        float expectedX, expectedY;
    };
    // With left 10 beyond right 0, x = 5 is first raised to 10 and then pulled down to 0, so the
    // right edge has the last word. For y the top edge has it: 5 ends at 0.
    const Case cases[] = {
        {"inside unchanged", box, 1.5f, 2.5f, 1.5f, 2.5f},
        {"on the corner unchanged", box, -10.0f, 20.0f, -10.0f, 20.0f},
        {"left and above", box, -50.0f, 100.0f, -10.0f, 20.0f},
        {"right and below", box, 31.0f, -6.0f, 30.0f, -5.0f},
        {"only x outside", box, 40.0f, 0.0f, 30.0f, 0.0f},
        {"only y outside", box, 0.0f, -40.0f, 0.0f, -5.0f},
        // Inverted rectangles: the later comparison wins.
        {"left beyond right", Rect(10.0f, 5.0f, 0.0f, -5.0f), 5.0f, 0.0f, 0.0f, 0.0f},
        {"bottom above top", Rect(-5.0f, 0.0f, 5.0f, 10.0f), 0.0f, 5.0f, 0.0f, 0.0f},
        {"empty rectangle", Rect(2.0f, 3.0f, 2.0f, 3.0f), -1.0f, 9.0f, 2.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float x = c.x;
        float y = c.y;
        c.rect.clampPoint(&x, &y);
        EXPECT_EQ(x, c.expectedX);
        EXPECT_EQ(y, c.expectedY);
    }
}

namespace {

// A window of 800 x 480 pixels under a camera that shows the logical screen
// of 800 x 480 at one pixel per unit: world (x, y) is pixel (x + 400, y + 240).
struct Rgb {
    int r, g, b;
};

}  // namespace

TEST(RectDevice, DrawsBoxesOutlinesAndLinesInWorldUnits) {
    SKIP_WITHOUT_WINDOW();
    GraphicsScene scene;
    OqaGraphics& graphics = *scene.graphics;
    ASSERT_EQ(graphics.viewport.width(), 800);
    Camera camera;

    // Red sits in the lowest byte and alpha in the highest.
    const uint32_t RED = 0xFF0000FFu, BLUE = 0xFFFF0000u;
    struct Probe {
        int x, y;
        Rgb expected;
    };
    struct Case {
        const char* name;
        void (*draw)(uint32_t, uint32_t);
        std::vector<Probe> probes;
    };
    // Lines run along pixel centres: world y 10.5 is pixel row 250.
    const Case cases[] = {
        {"filled box",
         [](uint32_t a, uint32_t) { Rect(-100, 50, 100, -50).drawFilled(a); },
         {{400, 240, {255, 0, 0}}, {301, 191, {255, 0, 0}}, {299, 240, {0, 0, 0}}, {400, 291, {0, 0, 0}}}},
        {"outline",
         [](uint32_t a, uint32_t) { Rect(-100.5f, 50.5f, 99.5f, -49.5f).drawOutline(a); },
         {{400, 290, {255, 0, 0}}, {299, 240, {255, 0, 0}}, {499, 240, {255, 0, 0}}, {400, 240, {0, 0, 0}}}},
        {"line from start to end colour",
         [](uint32_t a, uint32_t b) { Rect(-300, 10.5f, 300, 10.5f).drawLine(a, b); },
         {{101, 250, {255, 0, 0}}, {400, 250, {128, 0, 128}}, {698, 250, {0, 0, 255}}}},
        {"end colour 0: one colour",
         [](uint32_t a, uint32_t) { Rect(-300, 10.5f, 300, 10.5f).drawLine(a, 0); },
         {{101, 250, {255, 0, 0}}, {400, 250, {255, 0, 0}}, {698, 250, {255, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graphics.setInitialFrameRenderState();
        graphics.clearDevice(0xFF000000u);
        camera.render();
        // The world transform in force is not the one the rectangle uses.
        Matrix shifted;
        // If the box followed this transform it would span x 23 to 223, and the probe at pixel
        // 301, world x -99, would find black.
        shifted.translate(123, 45, 0);
        graphics.setWorldTransform(&shifted);
        const int writes = OQA->vbufferWrites;
        c.draw(RED, BLUE);
        EXPECT_EQ(OQA->vbufferWrites, writes + 1);
        for (const Probe& p : c.probes) {
            // Window pixel, y counted from the bottom row.
            const uint32_t expected = rgba(p.expected.r, p.expected.g, p.expected.b);
            // The tolerance covers the gradient: pixel 101 is centred 1.5 units along a line of
            // 600, so its red is already about 254.
            EXPECT_TRUE(sameColour(GraphicsScene::windowPixel(p.x, p.y), expected, 4)) << "at " << p.x << ", " << p.y;
        }
        EXPECT_EQ(graphics.firstGLError, 0u);
    }
}
