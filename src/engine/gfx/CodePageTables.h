#pragma once
// The single-byte code pages of the bitmap fonts: entry i is the code point
// of glyph index i. Bytes a code page leaves undefined map to themselves or
// to the private-use code points the fonts draw them with.
#include <cstdint>
#include <string>

class CodePageTables {
public:
    // The table of "1250", "1251", "1252", "1253" or "1255"; null for any other name.
    static const uint16_t* find(const std::wstring& codePage);
};
