#pragma once
// A real OpenGL window of 800 x 480 pixels, so one logical unit is one pixel
// (nearest filtering, the 256 x 256 simulation on as by default),
// over a bare engine whose file manager reads the disk in a fresh temporary
// folder (HOME, XDG_DATA_HOME and the current folder). Textures made by a
// test must be deleted before the scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/FileManager.h"
#include "support/HeadlessDevice.h"
#include "support/TempHome.h"

class OqaGraphics;

struct GraphicsScene {
    static const char* const WINDOW_800x480;

    TempHome home{true};
    HeadlessDevice device;
    FileManager files;
    std::unique_ptr<OqaGraphics> graphics;

    // Opens the window; the caller has checked HeadlessDevice::unavailableReason.
    explicit GraphicsScene(const char* configText = WINDOW_800x480);
    ~GraphicsScene();
    GraphicsScene(const GraphicsScene&) = delete;
    GraphicsScene& operator=(const GraphicsScene&) = delete;

    // Clears the frame to the colour and loads the identity model-view.
    void beginFrame(uint32_t clearColor = 0xFF000000u);
    // The frame's pixel under a logical point (x right, y up, (0, 0) in the
    // middle), as bytes red, green, blue and an alpha of 255 (the frame's
    // alpha means nothing).
    uint32_t pixelAt(int x, int y) const;
};

// An uncompressed 32-bit TGA (rows stored bottom up), each pixel from the function as
// bytes red, green, blue, alpha.
void writeTgaPicture(const std::string& path, int width, int height,
                     const std::function<uint32_t(int x, int y)>& pixel);

// Red, green, blue and alpha bytes of a pixel word.
inline int redOf(uint32_t c) { return int(c & 0xFF); }
inline int greenOf(uint32_t c) { return int((c >> 8) & 0xFF); }
inline int blueOf(uint32_t c) { return int((c >> 16) & 0xFF); }
