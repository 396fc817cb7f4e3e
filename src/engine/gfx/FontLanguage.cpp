#include "engine/gfx/FontLanguage.h"

#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"

namespace {

bool bOverridden = false;
FontLanguage::Values overridden;

// The engine's language table (reading a text before a language is set is
// the table's own fatal error); without one, as in tools and engines made
// without the language service, English values.
const Language* language() { return OQA ? OQA->pLanguage : nullptr; }
const FontLanguage::Values english;

}  // namespace

std::wstring FontLanguage::getCodePage() {
    if (bOverridden) return overridden.codePage;
    return language() ? language()->getText(TEXT_LANGUAGECODEPAGE) : english.codePage;
}

std::wstring FontLanguage::getCompositeChars() {
    if (bOverridden) return overridden.compositeChars;
    return language() ? language()->getText(TEXT_LANGUAGECOMPOSITECHARS) : english.compositeChars;
}

int FontLanguage::getRightToLeft() {
    if (bOverridden) return overridden.rightToLeft;
    return language() ? language()->rightToLeft : english.rightToLeft;
}

void FontLanguage::setOverride(const Values* values) {
    bOverridden = values != nullptr;
    if (values) overridden = *values;
}
