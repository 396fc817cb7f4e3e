#pragma once
// Glyph pages made by the font tests: a TGA of solid glyph blocks side by
// side with its atlas description, loaded as a texture that keeps its
// picture (the font cache copies from it), in the current folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/FontLanguage.h"
#include "engine/gfx/Texture.h"
#include "support/PictureFixtures.h"

class FontQuad;

struct GlyphSize {
    int width;
    int height;
    // Transparent rows at the top (a lowercase letter's room for accents).
    int blankTop = 0;
};

// The colour every test page gives glyph k of the page named by tag (tag
// 0-255): unique per glyph, opaque.
constexpr uint32_t glyphColour(int tag, int k) { return rgba(uint32_t(k + 16) & 0xFF, uint32_t(tag), 200); }

// A page of glyphs of the given sizes, left to right, tops on row 0.
std::unique_ptr<Texture> makeGlyphPage(const std::string& file, int tag, const std::vector<GlyphSize>& glyphs);

// The printable ASCII page '!' to '~' (94 glyphs) at glyph index 33: every
// glyph width x height except 'i' (2 wide) and 'W' (7 wide), the letters
// a-z transparent above the lowercase line (3), plus a one-glyph page per
// accent; owned with the font. Lines: capitals 1, lowercase 3.
struct GlyphFont {
    std::vector<std::unique_ptr<Texture>> pages;
    std::unique_ptr<FontQuad> font;

    // Glyph size of the ASCII page; spacing and lines set before loading. Two
    // fonts alive at once need their own page files.
    explicit GlyphFont(int width = 5, int height = 8, int charSpacing = 1, const std::string& pageFile = "ascii.tga");
    ~GlyphFont();

    // Loads a 3 x 2 accent page at a glyph index (tag 1 + n for the n-th).
    void addAccentPage(int glyphIndex);
    // finishLoading.
    void finish();
};

// The language values the fonts read, for the life of the object.
struct ScopedFontLanguage {
    explicit ScopedFontLanguage(const wchar_t* codePage, const wchar_t* compositeChars = L"Yes", int rightToLeft = 0) {
        FontLanguage::Values values;
        values.codePage = codePage;
        values.compositeChars = compositeChars;
        values.rightToLeft = rightToLeft;
        FontLanguage::setOverride(&values);
    }
    ~ScopedFontLanguage() { FontLanguage::setOverride(nullptr); }
    ScopedFontLanguage(const ScopedFontLanguage&) = delete;
    ScopedFontLanguage& operator=(const ScopedFontLanguage&) = delete;
};
