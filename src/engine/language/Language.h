#pragma once
// The text table of the program's languages with the current language.
#include <string>

#include "engine/core/object/RuntimeClass.h"

class Language {
    OQA_DECLARE_CLASS();

public:
    int currentLanguage = 0;
    int rightToLeft = 0;

    Language();
    virtual ~Language() = default;

    // The current language's text for a string ID; empty until the catalogue exists.
    const std::wstring& getText(int stringID) const;
};
