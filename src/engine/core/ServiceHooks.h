#pragma once
// How the core reaches the services above it. The graphics, audio and
// language layers fill in their entries at static initialisation, so that
// core code includes none of their headers (the network's entries are
// Oqa::networkHooks). An entry that acts on a service or object takes it as
// its first argument; the core calls it only with one the engine has.
#include <cstdint>
#include <string>

#include "engine/core/math/Vector.h"

class Console;
class Context;
class FontGDI;
class Language;
class OqaAudio;
class OqaBase;
class OqaGraphics;
struct SDL_Window;

// Made by the engine's start-up and deleted by its shutdown.
template <class Service>
struct ServiceLifetime {
    Service* (*create)() = nullptr;
    void (*destroy)(Service* service) = nullptr;
};

struct GraphicsHooks {
    ServiceLifetime<OqaGraphics> lifetime;
    void (*saveSettings)(OqaGraphics& graphics) = nullptr;
    void (*changeMode)(OqaGraphics& graphics, int oldMode, int newMode) = nullptr;
    bool (*isFullScreen)(const OqaGraphics& graphics) = nullptr;
    // Builds window and context anew and tells every live object; false on failure.
    bool (*restorePresentation)(OqaGraphics& graphics) = nullptr;
    // The render states every frame starts from.
    void (*beginFrame)(OqaGraphics& graphics) = nullptr;
    void (*saveScreenshot)(OqaGraphics& graphics, const std::wstring& path) = nullptr;
    void (*present)(OqaGraphics& graphics) = nullptr;
    // The first OpenGL error since the frame last cleared it; 0: none.
    uint32_t& (*firstGLError)(OqaGraphics& graphics) = nullptr;
    // For the input service: window pixels to the logical screen and back,
    // the logical screen's size and the window.
    Vector (*windowToLogical)(const OqaGraphics& graphics, float x, float y) = nullptr;
    Vector (*logicalToWindow)(const OqaGraphics& graphics, float x, float y) = nullptr;
    int (*logicalWidth)(const OqaGraphics& graphics) = nullptr;
    int (*logicalHeight)(const OqaGraphics& graphics) = nullptr;
    SDL_Window* (*window)(const OqaGraphics& graphics) = nullptr;
};

// The scene roots the frame ticks and draws.
struct ContextHooks {
    OqaBase* (*asObject)(Context* context) = nullptr;
    // Null when the object is no Context.
    Context* (*fromObject)(OqaBase* object) = nullptr;
    // tickContext (a context takes its frame time from the engine), renderContext.
    void (*tick)(Context& context) = nullptr;
    void (*render)(Context& context) = nullptr;
};

struct ConsoleHooks {
    ServiceLifetime<Console> lifetime;
    Context* (*asContext)(Console* console) = nullptr;
    // Open, it owns the keyboard: the scene ticks without keys.
    bool (*isOpen)(const Console& console) = nullptr;
};

struct AudioHooks {
    ServiceLifetime<OqaAudio> lifetime;
    void (*changeMode)(OqaAudio& audio, int oldMode, int newMode) = nullptr;
    void (*collectFinishedChannels)(OqaAudio& audio) = nullptr;
};
