#pragma once
// The windowless engine of the texture tests (texel read-back is on GraphicsScene).
#include "engine/gfx/OqaGraphics.h"
#include "support/DiskEngine.h"

// A bare engine reading the disk in a temporary folder, with delayed loading
// so no texture reaches OpenGL, and the graphics settings without a window.
struct WindowlessTextureEngine {
    DiskEngine disk;
    OqaGraphics graphics{OqaGraphics::NoDeviceTag{}};

    WindowlessTextureEngine();
    ~WindowlessTextureEngine();
};
