#pragma once
// A bare engine with the 800 x 480 screen for the benchmarks' frames: a real
// OpenGL window (SDL's offscreen driver unless SDL_VIDEODRIVER says
// otherwise, so Mesa's software rasteriser is in the numbers), or without
// bWantWindow a graphics service with no device on the logical screen alone.
// bWindow tells whether the window and its context are there.
#include <memory>

#include "engine/core/Oqa.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/gfx/OqaGraphics.h"

class BenchWindow {
public:
    Oqa engine{Oqa::BareTag{}};
    std::unique_ptr<MemoryIniFile> config;
    std::unique_ptr<OqaGraphics> graphics;
    bool bVideo = false;
    bool bWindow = false;

    explicit BenchWindow(bool bWantWindow = true);
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;
};
