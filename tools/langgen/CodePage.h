#pragma once
// The Windows code pages that the language rows name for their fonts.
namespace langgen {

// 1250, 1251 and 1252.
bool isKnownCodePage(int codePage);
// Whether the code page has a byte for the character (bytes 0x00 to 0x7F
// are the ASCII characters in all three).
bool isInCodePage(int codePage, char32_t c);

}  // namespace langgen
