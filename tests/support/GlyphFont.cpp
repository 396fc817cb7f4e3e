/*
 * Paints glyph pages into TGA files with matching atlas text, loads them as textures and collects
 * them in a FontQuad. The constructor supplies the ASCII page, addAccentPage appends one-glyph
 * pages, and finish closes the loading, so accents are added before it. The pages vector owns the
 * textures while the font gets raw pointers to them.
 */
#include "support/GlyphFont.h"

#include "engine/gfx/FontQuad.h"
#include "support/GraphicsScene.h"
#include "support/TempHome.h"

std::unique_ptr<Texture> makeGlyphPage(const std::string& file, int tag, const std::vector<GlyphSize>& glyphs) {
    // Sixteen glyphs a row (pages stay below 256 x 256, so they are not split).
    constexpr size_t PER_ROW = 16;
    struct Place {
        int left, top;
    };
    std::vector<Place> places;
    int width = 1, height = 1, x = 0, top = 0, rowHeight = 0;
    for (size_t k = 0; k < glyphs.size(); ++k) {
        // A new row starts below the tallest glyph of the last one. The 94 default ASCII glyphs
        // fill six rows, and the row with 'W' is 82 wide (15 x 5 + 7), so the page is 82 x 48.
        if (k > 0 && k % PER_ROW == 0) {
            top += rowHeight;
            x = rowHeight = 0;
        }
        places.push_back({x, top});
        x += glyphs[k].width;
        rowHeight = std::max(rowHeight, glyphs[k].height);
        width = std::max(width, x);
        height = std::max(height, top + rowHeight);
    }
    std::string ini;
    for (size_t k = 0; k < glyphs.size(); ++k)
        ini += "[Skin " + std::to_string(k) + "]\nleft=" + std::to_string(places[k].left) + "\ntop=" +
               std::to_string(places[k].top) + "\nwidth=" + std::to_string(glyphs[k].width) + "\nheight=" +
               std::to_string(glyphs[k].height) + "\n";
    writeTgaPicture(file, width, height, [&](int px, int py) {
        for (size_t k = 0; k < glyphs.size(); ++k) {
            const GlyphSize& g = glyphs[k];
            const int gx = px - places[k].left, gy = py - places[k].top;
            // Blank top rows still belong to the atlas rectangle; they are only painted
            // transparent.
            if (gx >= 0 && gx < g.width && gy >= 0 && gy < g.height)
                return gy >= g.blankTop ? glyphColour(tag, int(k)) : 0u;
        }
        return 0u;
    });
    writeFileBytes(file + ".ini", ini);
    return std::make_unique<Texture>(std::wstring(file.begin(), file.end()), Texture::FLAG_KEEP_SOURCE);
}

GlyphFont::GlyphFont(int width, int height, int charSpacing, const std::string& pageFile) {
    font = std::make_unique<FontQuad>();
    font->spaceWidth = 4;
    font->charSpacing = charSpacing;
    font->fontUppercaseLineRaw = 1;
    font->fontLowercaseLineRaw = 3;
    font->name = L"ascii";
    std::vector<GlyphSize> sizes;
    // Entry c - '!' describes character c, so 'i' is entry 72.
    for (int c = '!'; c <= '~'; ++c)
        sizes.push_back({c == 'i' ? 2 : c == 'W' ? 7 : width, height, c >= 'a' && c <= 'z' ? 3 : 0});
    pages.push_back(makeGlyphPage(pageFile, 0, sizes));
    font->addSourceTexture(pages.back().get(), '!', false);
}

GlyphFont::~GlyphFont() {
    font.reset();
    pages.clear();
}

void GlyphFont::addAccentPage(int glyphIndex) {
    // Taken before the push: the ASCII page is 0, so the first accent gets tag 1 and file
    // accent1.tga.
    const int tag = static_cast<int>(pages.size());
    pages.push_back(makeGlyphPage("accent" + std::to_string(tag) + ".tga", tag, {{3, 2}}));
    font->addSourceTexture(pages.back().get(), glyphIndex, false);
}

void GlyphFont::finish() { font->finishLoading(); }
