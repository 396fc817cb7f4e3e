#include "tools/langgen/CodePage.h"

#include <string>

#include "engine/gfx/CodePageTables.h"

namespace langgen {

namespace {

// The fonts' table of the code page (1250 to 1252 only).
const uint16_t* tableOf(int codePage) {
    if (codePage < 1250 || codePage > 1252) return nullptr;
    return CodePageTables::find(std::to_wstring(codePage));
}

}  // namespace

bool isKnownCodePage(int codePage) { return tableOf(codePage) != nullptr; }

bool isInCodePage(int codePage, char32_t c) {
    const uint16_t* table = tableOf(codePage);
    if (!table) return false;
    if (c < 0x80) return true;
    // Bytes a code page leaves undefined map to these control characters.
    if (c <= 0x9F) return false;
    for (int i = 0x80; i < 256; ++i)
        if (table[i] == c) return true;
    return false;
}

}  // namespace langgen
