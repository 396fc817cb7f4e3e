#pragma once
// The code point of each glyph position of a code page.
#include <array>

namespace datagen::fonts {

using CodePageTable = std::array<char32_t, 256>;

// The Windows code pages 1250, 1251 and 1252 (undefined bytes map to
// themselves); null for any other number.
const CodePageTable* codePageTable(int codePage);

}  // namespace datagen::fonts
