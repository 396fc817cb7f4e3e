/*
 * Builds the configuration, input and language services in that order, each with the earlier ones
 * already installed, and takes them off in reverse, clearing the engine's pointer before the
 * object goes.
 */
#include "support/LanguageRig.h"

#include <cstring>
#include <string>

#include "platform/ByteBuffer.h"

LanguageRig::LanguageRig() {
    static const char* const text = "[OqaInput]\nbTrackKeyboard=No\nbTrackJoystick=No\n";
    config.reset(new MemoryIniFile(ByteBuffer(text, int(strlen(text)))));
    engine().pUserConfig = config.get();
    input.reset(new OqaInput());
    engine().pInput = input.get();
    language.reset(new Language());
    engine().pLanguage = language.get();
}

LanguageRig::~LanguageRig() {
    engine().pLanguage = nullptr;
    language.reset();
    engine().pInput = nullptr;
    input.reset();
    engine().pUserConfig = nullptr;
    config.reset();
}

