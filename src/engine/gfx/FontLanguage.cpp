#include "engine/gfx/FontLanguage.h"

namespace {

bool bOverridden = false;
FontLanguage::Values overridden;

// The current language's values. Until the language table answers them,
// English ones: Western code page, composed accents, left to right.
const FontLanguage::Values& current() {
    static const FontLanguage::Values english;
    return bOverridden ? overridden : english;
}

}  // namespace

std::wstring FontLanguage::getCodePage() { return current().codePage; }

std::wstring FontLanguage::getCompositeChars() { return current().compositeChars; }

int FontLanguage::getRightToLeft() { return current().rightToLeft; }

void FontLanguage::setOverride(const Values* values) {
    bOverridden = values != nullptr;
    if (values) overridden = *values;
}
