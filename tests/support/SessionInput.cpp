/*
 * Installs an input service in an engine, lending it a small configuration in memory only if it
 * has none.
 */
#include "support/SessionInput.h"

#include <cstring>

#include "engine/core/Oqa.h"
#include "platform/ByteBuffer.h"

SessionInput::SessionInput(Oqa& engine_) : engine(engine_), previousConfig(engine_.pUserConfig) {
    static const char* const text = "[OqaInput]\nbTrackKeyboard=No\nbTrackJoystick=No\n";
    if (!previousConfig) {
        config = std::make_unique<MemoryIniFile>(ByteBuffer(text, int(strlen(text))));
        engine.pUserConfig = config.get();
    }
    input = std::make_unique<OqaInput>();
    engine.pInput = input.get();
}

SessionInput::~SessionInput() {
    engine.pInput = nullptr;
    input.reset();
    // The lent configuration is freed after this body, when the engine no longer points to it.
    engine.pUserConfig = previousConfig;
}
