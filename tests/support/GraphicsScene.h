#pragma once
// A real OpenGL window (SDL's offscreen driver in headless runs) over a bare
// engine with a log, whose file manager reads the disk, by default in a fresh
// temporary folder (HOME, XDG_DATA_HOME and the current folder). The frame
// and textures are read back and compared by colour. Textures made by a test
// must be deleted before the scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileManager.h"
#include "support/HeadlessDevice.h"
#include "support/PictureFixtures.h"
#include "support/TempHome.h"

class OqaGraphics;
class Texture;

struct GraphicsScene {
    // 800 x 480 pixels: one logical unit is one pixel (nearest filtering, the
    // 256 x 256 simulation on as by default).
    static const char* const WINDOW_800x480;
    // 320 x 192 pixels (the logical shape in 320 x 200): 0.4 pixels per unit.
    static const char* const WINDOW_320x200;

    struct Setup {
        const char* configText = WINDOW_800x480;
        bool bReleaseMode = false;
        // false: HOME, the user folder and the current folder stay as they
        // are (a test that owns its TempHome, or a child process writing
        // where its parent looks).
        bool bFreshHome = true;
    };

    std::optional<TempHome> home;
    HeadlessDevice device;
    FileManager files;
    std::unique_ptr<OqaGraphics> graphics;

    // Opens the window; the caller has checked unavailableReason.
    explicit GraphicsScene(const char* configText = WINDOW_800x480);
    explicit GraphicsScene(const Setup& setup);
    ~GraphicsScene();
    GraphicsScene(const GraphicsScene&) = delete;
    GraphicsScene& operator=(const GraphicsScene&) = delete;

    // Empty when this machine can open the scene; otherwise why not, for GTEST_SKIP.
    static std::string unavailableReason() { return HeadlessDevice::unavailableReason(); }

    // Clears the frame to the colour and loads the identity model-view.
    void beginFrame(uint32_t clearColor = 0xFF000000u);
    // The frame's pixel under a logical point (x right, y up, (0, 0) in the
    // middle), as bytes red, green, blue and an alpha of 255 (the frame's
    // alpha means nothing).
    uint32_t pixelAt(int x, int y) const;
    // The frame's pixel in OpenGL's window coordinates (y from the bottom
    // row), as pixelAt gives it.
    static uint32_t windowPixel(int x, int y);
    // The whole frame read back at once, for a test that looks at many of its
    // pixels: one read instead of one per pixel.
    struct Snapshot {
        const GraphicsScene* scene = nullptr;
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;  // bottom row first, as OpenGL reads them
        // As the scene's pixelAt answered when the snapshot was taken.
        uint32_t pixelAt(int x, int y) const;
    };
    Snapshot snapshot() const;
    // The window point under a logical point.
    void windowPointOf(int x, int y, int* wx, int* wy) const;
    // A texture's texels, read back from OpenGL, rows top first.
    static std::vector<uint32_t> texelsOf(Texture& texture);
};

// The frame's pixel in OpenGL's window coordinates, y from the bottom row
// (GraphicsScene::windowPixel).
inline uint32_t pixelAt(int x, int y) { return GraphicsScene::windowPixel(x, y); }

// An uncompressed 32-bit TGA (rows stored bottom up), each pixel from the function as
// bytes red, green, blue, alpha.
void writeTgaPicture(const std::string& path, int width, int height,
                     const std::function<uint32_t(int x, int y)>& pixel);

// A texture over a 4 x 4 picture of one colour.
std::unique_ptr<Texture> solidTexture(uint32_t color, bool bHasAlpha);

// Red, green, blue and alpha bytes of a pixel word.
inline int redOf(uint32_t c) { return int(c & 0xFF); }
inline int greenOf(uint32_t c) { return int((c >> 8) & 0xFF); }
inline int blueOf(uint32_t c) { return int((c >> 16) & 0xFF); }

// Red, green and blue each within the tolerance (alpha ignored); the failure
// names both colours channel by channel.
testing::AssertionResult sameColour(uint32_t actual, uint32_t expected, int tolerance = 0);

// Skips the running test where this machine cannot open the scene.
#define SKIP_WITHOUT_WINDOW()                                                  \
    do {                                                                       \
        const std::string unavailable = GraphicsScene::unavailableReason();    \
        if (!unavailable.empty()) GTEST_SKIP() << unavailable;                 \
    } while (0)

// A fixture with the default window open and a frame begun; skipped where
// no window can be opened.
class DrawingTest : public testing::Test {
protected:
    std::unique_ptr<GraphicsScene> scene;

    void SetUp() override {
        SKIP_WITHOUT_WINDOW();
        scene = std::make_unique<GraphicsScene>();
        scene->beginFrame();
    }
};
