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

struct LogicalScreen {
    Oqa engine{Oqa::BareTag{}};
    std::unique_ptr<MemoryIniFile> config;
    std::unique_ptr<OqaGraphics> graphics;
    std::unique_ptr<OqaInput> input;

    LogicalScreen(int width, int height) {
        const char* text = "[OqaInput]\nbTrackJoystick=No\n";
        config.reset(new MemoryIniFile(ByteBuffer(text, int(strlen(text)))));
        engine.pUserConfig = config.get();
        graphics.reset(new OqaGraphics(OqaGraphics::NoDeviceTag{}));
        graphics->logicalWidth = width;
        graphics->logicalHeight = height;
        graphics->fovAspect = float(height) / float(width);
        engine.pGraphics = graphics.get();
        input.reset(new OqaInput());
        engine.pInput = input.get();
    }
    ~LogicalScreen() {
        engine.pInput = nullptr;
        input.reset();
        engine.pGraphics = nullptr;
        graphics.reset();
        engine.pUserConfig = nullptr;
    }
    LogicalScreen(const LogicalScreen&) = delete;
    LogicalScreen& operator=(const LogicalScreen&) = delete;

    // The engine's frame step as getFrameDelta reports it.
    void setFrameDelta(double delta) {
        engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
        engine.frameLimiter.frameTime += delta;
    }
};
