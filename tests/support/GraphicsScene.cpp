#include "support/GraphicsScene.h"

#include <GL/gl.h>

#include <vector>

#include "engine/gfx/OqaGraphics.h"
#include "support/PictureFixtures.h"

const char* const GraphicsScene::WINDOW_800x480 =
    "[OqaGraphics]\nvideoModeWidth=800\nvideoModeHeight=480\nbFullScreen=No\nbBilinearFilter=No\n";

GraphicsScene::GraphicsScene(const char* configText) : device(configText) {
    device.engine.pFileManager = &files;
    device.engine.hq2x = 1;
    files.bBypassWad = true;
    graphics.reset(new OqaGraphics());
}

GraphicsScene::~GraphicsScene() {
    graphics.reset();
    device.engine.pFileManager = nullptr;
}

void GraphicsScene::beginFrame(uint32_t clearColor) {
    graphics->clearDevice(clearColor);
    graphics->resetWorldTransform();
}

uint32_t GraphicsScene::pixelAt(int x, int y) const {
    const int wx = graphics->viewport.left + (x + graphics->logicalWidth / 2) * graphics->viewport.width() /
                                                 graphics->logicalWidth;
    const int wy = (graphics->windowHeight - graphics->viewport.bottom) +
                   (y + graphics->logicalHeight / 2) * graphics->viewport.height() / graphics->logicalHeight;
    uint8_t p[4] = {};
    glReadPixels(wx, wy, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return rgba(p[0], p[1], p[2], 255);
}

void writeTgaPicture(const std::string& path, int width, int height,
                     const std::function<uint32_t(int x, int y)>& pixel) {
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
