#pragma once
// Shared pieces of the texture tests.
#include <cstdint>
#include <vector>

#include "engine/gfx/OqaGraphics.h"
#include "support/DiskEngine.h"

class Texture;

// A texture's texels, read back from OpenGL, rows top first.
std::vector<uint32_t> readTexels(Texture& texture);

// A bare engine reading the disk in a temporary folder, with delayed loading
// so no texture reaches OpenGL, and the graphics settings without a window.
struct WindowlessTextureEngine {
    DiskEngine disk;
    OqaGraphics graphics{OqaGraphics::NoDeviceTag{}};

    WindowlessTextureEngine();
    ~WindowlessTextureEngine();
};
