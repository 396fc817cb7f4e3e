/*
 * Sets up the engine's configuration first, then its graphics, with or without a device. Failure
 * throws nothing: the constructor returns early and bWindow stays false.
 */
#include "BenchWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/ByteBuffer.h"

BenchWindow::BenchWindow(bool bWantWindow) {
    const char* text =
        "[OqaGraphics]\nvideoModeWidth=800\nvideoModeHeight=480\nbFullScreen=No\n[OqaInput]\nbTrackJoystick=No\n";
    config.reset(new MemoryIniFile(ByteBuffer(text, int(strlen(text)))));
    engine.pUserConfig = config.get();
    engine.hq2x = 1;
    if (!bWantWindow) {
        graphics.reset(new OqaGraphics(OqaGraphics::NoDeviceTag{}));
        graphics->logicalWidth = 800;
        graphics->logicalHeight = 480;
        // Height over width: 480 / 800.
        graphics->fovAspect = 0.6f;
        engine.pGraphics = graphics.get();
        return;
    }
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    bVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!bVideo) return;
    graphics.reset(new OqaGraphics());
    if (!graphics->glContext) return;
    engine.pGraphics = graphics.get();
    // OQA_BENCH_UNTRIMMED=1: every quad over its whole frame, to compare.
    const char* untrimmed = getenv("OQA_BENCH_UNTRIMMED");
    // Unset, empty or "0" leaves trimming on; any other value turns it off.
    graphics->bTrimQuads = !(untrimmed && *untrimmed && strcmp(untrimmed, "0") != 0);
    // OQA_BENCH_OUTLINES=1: trimmed quads cut their corners.
    const char* outlines = getenv("OQA_BENCH_OUTLINES");
    // The opposite default: corners are cut only for a value other than empty or "0".
    graphics->bCutCorners = outlines && *outlines && strcmp(outlines, "0") != 0;
    bWindow = true;
}

BenchWindow::~BenchWindow() {
    engine.pGraphics = nullptr;
    // The graphics go before SDL's video subsystem, which is shut down only if its start
    // succeeded.
    graphics.reset();
    engine.pUserConfig = nullptr;
    if (bVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
