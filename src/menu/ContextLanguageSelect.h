#pragma once
// The language selection screen shown while loading when the user has not
// chosen a language; choosing stores the language setting and closes it.
#include <cstdint>
#include <string>

#include "engine/gfx/Context.h"

class ContextLanguageSelect : public Context {
public:
    ContextLanguageSelect();
    ~ContextLanguageSelect() override;

    // Stores the row as the engine's language setting and closes the screen.
    void chooseLanguage(int32_t row);

    // The frame of the ISO code's flag in "languageFlags"; an unknown code is fatal.
    static int isoCode2skinIndex(const std::wstring& isoCode);
};

// The first enabled row whose ISO code is the system's language, else 0; logged.
int autodetectLanguage();
