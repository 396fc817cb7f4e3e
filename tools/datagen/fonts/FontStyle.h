#pragma once
// One row per font of the program: how its glyph pages are rendered.
#include <vector>

namespace datagen::fonts {

struct FontStyle {
    const char* fileName;   // page files "<fileName>-1.tga", "-2" ...
    const char* typeface;   // file in the DejaVu folder
    int size64;             // smallest pixel size to try, in 1/64 texel
    int widthPercent;       // glyph width against the typeface's own, in percent
    int capitalTopRow;      // first row with ink of the capitals (outline included)
    int lowercaseTopRow;    // first row with ink of the small letters
    int charSpacing;        // the font's extra advance after each glyph
    int outline;            // width of the dark outline in texels, 0 or 1
    bool asciiOnly;         // one page of positions 33-126 (the tiny font)
};

// The five fonts, in load order: tiny, small, small outline, medium, large.
const std::vector<FontStyle>& fontStyles();

}  // namespace datagen::fonts
