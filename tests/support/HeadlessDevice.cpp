#include "support/HeadlessDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Logger.h"
#include "engine/core/io/MemoryIniFile.h"
#include "platform/ByteBuffer.h"

HeadlessDevice::HeadlessDevice(const char* configText) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    engine.pLogger = new Logger();
    config.reset(new MemoryIniFile(ByteBuffer(configText, int(strlen(configText)))));
    engine.pUserConfig = config.get();
    engine.bReleaseMode = false;
}

HeadlessDevice::~HeadlessDevice() {
    engine.pUserConfig = nullptr;
    delete engine.pLogger;
    engine.pLogger = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {

// Why no window with an OpenGL context opens here; empty when one does.
std::string probeWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("SDL video: ") + SDL_GetError();
    std::string reason;
    SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL);
    if (!window) {
        reason = std::string("no window: ") + SDL_GetError();
    } else {
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context)
            reason = std::string("no OpenGL context: ") + SDL_GetError();
        else
            SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return reason;
}

}  // namespace

std::string HeadlessDevice::unavailableReason() {
    const std::string reason = probeWindow();
    // Where the run must draw (scripts/test sets the variable) a test that
    // cannot is a failure: it skips as well, but is not counted as passed.
    if (!reason.empty() && std::getenv("OQA_REQUIRE_GL"))
        ADD_FAILURE() << "OQA_REQUIRE_GL is set and no OpenGL context opens: " << reason;
    return reason;
}
