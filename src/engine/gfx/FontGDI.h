#pragma once
// The engine's own small system font: a compiled-in 9-pixel bitmap font for
// ASCII that needs no data file, for the debug console and the status lines.
// Every text is rasterised into the font cache as white on transparent black
// and drawn as cached quads tinted by the drawing colour.
#include <cstdint>
#include <string>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class FontCache;
class FontCacheEntry;
class Renderable;

class FontGDI : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Requested pixel height.
    int height = 9;
    // Owned.
    FontCache* cache = nullptr;
    // Height of the bitmap glyphs (the raw height).
    int bitmapFontHeight = 9;
    int fontBaselineRaw = 7;
    int fontUppercaseLineRaw = 0;
    int fontLowercaseLineRaw = 2;
    // Multiplies measured sizes and offsets.
    Vector scale{1.0f, 1.0f, 1.0f};

    FontGDI();
    ~FontGDI() override;

    // Sum of (glyph width + 1) over the characters up to U+007F; height 9.
    void measureTextRaw(const std::wstring& text, int* width, int* heightOut) const;
    void measureText(const std::wstring& text, float* width, float* heightOut) const;
    // The text's first cache row, rasterising it when it is not cached.
    FontCacheEntry* getCacheEntry(const std::wstring& text);
    // Null for a text of width 0.
    FontCacheEntry* addTextToCache(const std::wstring& text);
    // Flags as for the bitmap fonts; every text goes through the cache.
    void drawText(uint32_t colour, int flags, const std::wstring& text, const Vector& position);
    void drawTextWith(Renderable* renderable, int flags, const std::wstring& text);

    // Glyph width in pixels of a code point up to 127; 0 above.
    static int getGlyphWidth(uint32_t codePoint);
    // Row k (0 the bottom row) of a code point's glyph; bit 7 the leftmost column.
    static uint8_t getGlyphRow(uint32_t codePoint, int k);
};
