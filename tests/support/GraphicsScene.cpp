/*
 * Opens a real window over a HeadlessDevice and reads back what the engine drew. Logical points go
 * through windowPointOf to OpenGL window points, and the colour then comes from a single-pixel
 * read or from a Snapshot's copy of the frame. Both routes flush the engine's gathered draws
 * before reading. The remaining helpers make small pictures and textures and compare colours.
 */
#include "support/GraphicsScene.h"

#include <GL/gl.h>

#include <cstdlib>

#include "engine/core/Oqa.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Texture.h"

const char* const GraphicsScene::WINDOW_800x480 =
    "[OqaGraphics]\nvideoModeWidth=800\nvideoModeHeight=480\nbFullScreen=No\nbBilinearFilter=No\n"
    "[OqaInput]\nbTrackJoystick=No\n";
const char* const GraphicsScene::WINDOW_320x200 =
    "[OqaGraphics]\nvideoModeWidth=320\nvideoModeHeight=200\nbFullScreen=No\n[OqaInput]\nbTrackJoystick=No\n";

namespace {

// The fresh folder comes before the device, whose log goes there.
const char* makeHome(std::optional<TempHome>& home, const GraphicsScene::Setup& setup) {
    if (setup.bFreshHome) home.emplace(true);
    return setup.configText;
}

}  // namespace

GraphicsScene::GraphicsScene(const char* configText) : GraphicsScene(Setup{configText}) {}

// home is declared before device, so the empty optional already exists when makeHome fills it
// while device is being initialised. The graphics object comes last, once the engine has its log,
// configuration and file manager.
GraphicsScene::GraphicsScene(const Setup& setup) : device(makeHome(home, setup)) {
    device.engine.pFileManager = &files;
    device.engine.hq2x = 1;
    // Replaces the false that HeadlessDevice's constructor stored.
    device.engine.bReleaseMode = setup.bReleaseMode;
    files.bBypassWad = true;
    graphics.reset(new OqaGraphics());
}

// Graphics goes while the engine is still complete. The file manager pointer is cleared because
// files, declared after device, is destroyed before it.
GraphicsScene::~GraphicsScene() {
    graphics.reset();
    device.engine.pFileManager = nullptr;
}

void GraphicsScene::beginFrame(uint32_t clearColor) {
    graphics->clearDevice(clearColor);
    graphics->resetWorldTransform();
}

// Shifts the origin from the middle to the lower left corner, scales to the viewport and adds the
// viewport's offset. With 800 units on 320 pixels, x = 100 gives (100 + 400) * 320 / 800 = 200
// from the viewport's left edge. The viewport's bottom counts down from the window's top, hence
// the subtraction for y.
void GraphicsScene::windowPointOf(int x, int y, int* wx, int* wy) const {
    *wx = graphics->viewport.left + (x + graphics->logicalWidth / 2) * graphics->viewport.width() /
                                        graphics->logicalWidth;
    *wy = (graphics->windowHeight - graphics->viewport.bottom) +
          (y + graphics->logicalHeight / 2) * graphics->viewport.height() / graphics->logicalHeight;
}

uint32_t GraphicsScene::pixelAt(int x, int y) const {
    int wx = 0;
    int wy = 0;
    windowPointOf(x, y, &wx, &wy);
    return windowPixel(wx, wy);
}

GraphicsScene::Snapshot GraphicsScene::snapshot() const {
    Snapshot shot;
    // Snapshot::pixelAt asks this scene for the window point, so the scene must outlive the
    // snapshot and keep its viewport.
    shot.scene = this;
    shot.width = graphics->windowWidth;
    shot.height = graphics->windowHeight;
    shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
    graphics->finishDrawing();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shot.width, shot.height, GL_RGBA, GL_UNSIGNED_BYTE, shot.pixels.data());
    return shot;
}

uint32_t GraphicsScene::Snapshot::pixelAt(int x, int y) const {
    int wx = 0;
    int wy = 0;
    scene->windowPointOf(x, y, &wx, &wy);
    // Outside the window OpenGL reads nothing; the zeroed bytes then stand.
    if (wx < 0 || wy < 0 || wx >= width || wy >= height) return rgba(0, 0, 0, 255);
    // Read byte by byte, so red comes first whatever the machine's byte order.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&pixels[static_cast<size_t>(wy) * width + wx]);
    return rgba(p[0], p[1], p[2], 255);
}

uint32_t GraphicsScene::windowPixel(int x, int y) {
    // Gathered draws first: the frame as the engine drew it so far.
    if (OQA && OQA->pGraphics) OQA->pGraphics->finishDrawing();
    uint8_t p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return rgba(p[0], p[1], p[2], 255);
}

std::vector<uint32_t> GraphicsScene::texelsOf(Texture& t) {
    // glGetTexImage writes the whole of level 0 without knowing the buffer's size, so the buffer
    // must hold realWidth x realHeight texels.
    std::vector<uint32_t> texels(static_cast<size_t>(t.realWidth) * t.realHeight);
    glBindTexture(GL_TEXTURE_2D, t.glTexHandle);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

void writeTgaPicture(const std::string& path, int width, int height,
                     const std::function<uint32_t(int x, int y)>& pixel) {
    // The callback's y counts from the top although the bottom row is asked for first: a 2 x 2
    // picture calls (0,1), (1,1), (0,0), (1,0).
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * height);
    // Stored bottom row first, as the engine reads TGA files.
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) pixels.push_back(pixel(x, y));
    TgaHeader header;
    header.width = width;
    header.height = height;
    writeFileBytes(path, makeTga(header, pixels));
}

testing::AssertionResult sameColour(uint32_t actual, uint32_t expected, int tolerance) {
    // The channel helpers return int, so a difference may be negative before abs. The bound is
    // inclusive: 200 against 203 passes with tolerance 3 and fails with 2.
    if (std::abs(redOf(actual) - redOf(expected)) <= tolerance &&
        std::abs(greenOf(actual) - greenOf(expected)) <= tolerance &&
        std::abs(blueOf(actual) - blueOf(expected)) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "colour (" << redOf(actual) << "," << greenOf(actual) << ","
                                       << blueOf(actual) << "), expected (" << redOf(expected) << ","
                                       << greenOf(expected) << "," << blueOf(expected) << ") within "
                                       << tolerance;
}

std::unique_ptr<Texture> solidTexture(uint32_t color, bool bHasAlpha) {
    MemoryImageFile image(4, 4);
    for (int i = 0; i < 16; ++i) image.pixels[i] = color;
    image.bHasAlpha = bHasAlpha;
    return std::make_unique<Texture>(&image, 0);
}
