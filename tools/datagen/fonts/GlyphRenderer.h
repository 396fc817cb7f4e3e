#pragma once
// Renders the glyphs of one font as they go on its pages: white letters
// (with a dark outline for outlined fonts), each in a cell whose top is the
// top of the text line, as wide as the glyph advances less the font's letter
// spacing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoveragePlane.h"
#include "FontStyle.h"

namespace datagen::fonts {

class FontFace;

// One glyph's picture: 8-bit RGBA, rows top-down.
struct GlyphImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class GlyphRenderer {
public:
    // Throws std::runtime_error when the typeface cannot be opened or has no
    // size near the style's that puts its small letters on the style's line.
    GlyphRenderer(const FontStyle& style, const std::string& typefaceFolder);
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    // A character of a code page. Accent characters are cut off below their
    // ink so that an accent composed over a letter sits right above it;
    // characters whose ink rises above the line are squeezed into it.
    // Throws std::runtime_error when the typeface lacks the character.
    GlyphImage character(char32_t codePoint);
    // The icon of a control code (blank when the code has none).
    GlyphImage icon(int code);
    GlyphImage editorSymbol(int index);
    // A glyph without ink, as wide as a space.
    GlyphImage blank();
    // One transparent texel, for a position the fonts skip.
    GlyphImage dummy() const;

    // The colour of transparent texels: the fill's, or the outline's in an
    // outlined font.
    std::array<std::uint8_t, 3> clearColour() const;

    // Spacing accents, which the fonts compose over letters.
    static bool isAccent(char32_t codePoint);

private:
    GlyphImage finish(CoveragePlane fill, int advance, bool accent) const;

    FontStyle style;
    std::unique_ptr<FontFace> face;
    int size64 = 0;      // the pixel size used
    int capitalTop = 0;  // first row of the capitals' fill
    int baseline = 0;    // row just below the capitals' fill
};

}  // namespace datagen::fonts
