#pragma once
// The zone strips' words: the language text of the ID, empty without a language.
#include <string>

#include "engine/core/Oqa.h"
#include "engine/language/Language.h"

inline std::wstring zoneStripText(int stringId) {
    return OQA && OQA->pLanguage ? OQA->pLanguage->getText(stringId) : std::wstring();
}
