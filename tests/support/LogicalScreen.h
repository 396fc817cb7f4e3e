#pragma once
// A bare engine with a graphics service that opened no window, its logical
// screen set to the given size, and an input service for the pointer:
// cameras, contexts and renderables work on it without OpenGL.
#include <cstring>
#include <memory>

#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/gfx/OqaGraphics.h"
#include "platform/ByteBuffer.h"

// The services of a logical screen installed on an existing engine: a user
// configuration from the text, the graphics service without device and the
// input service. Taken off again in reverse order.
struct LogicalScreenServices {
    static constexpr const char* DEFAULT_CONFIG = "[OqaInput]\nbTrackJoystick=No\n";

    Oqa& engine;
    std::unique_ptr<MemoryIniFile> config;
    std::unique_ptr<OqaGraphics> graphics;
    std::unique_ptr<OqaInput> input;

    LogicalScreenServices(Oqa& engine_, int width, int height, const char* configText = DEFAULT_CONFIG)
        : engine(engine_) {
        config.reset(new MemoryIniFile(ByteBuffer(configText, int(strlen(configText)))));
        engine.pUserConfig = config.get();
        graphics.reset(new OqaGraphics(OqaGraphics::NoDeviceTag{}));
        graphics->logicalWidth = width;
        graphics->logicalHeight = height;
        graphics->fovAspect = float(height) / float(width);
        engine.pGraphics = graphics.get();
        input.reset(new OqaInput());
        engine.pInput = input.get();
    }
    ~LogicalScreenServices() {
        engine.pInput = nullptr;
        input.reset();
        engine.pGraphics = nullptr;
        graphics.reset();
        engine.pUserConfig = nullptr;
    }
    LogicalScreenServices(const LogicalScreenServices&) = delete;
    LogicalScreenServices& operator=(const LogicalScreenServices&) = delete;
};

struct LogicalScreen {
    Oqa engine{Oqa::BareTag{}};
    LogicalScreenServices services;
    std::unique_ptr<MemoryIniFile>& config = services.config;
    std::unique_ptr<OqaGraphics>& graphics = services.graphics;
    std::unique_ptr<OqaInput>& input = services.input;

    LogicalScreen(int width, int height) : services(engine, width, height) {}
    LogicalScreen(const LogicalScreen&) = delete;
    LogicalScreen& operator=(const LogicalScreen&) = delete;

    // The engine's frame step as getFrameDelta reports it.
    void setFrameDelta(double delta) {
        engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
        engine.frameLimiter.frameTime += delta;
    }
};
