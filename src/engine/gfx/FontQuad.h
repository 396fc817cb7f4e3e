#pragma once
// The engine's bitmap font: glyphs are the skins of page textures, mapped to
// code points by the language's code-page table. Measures texts and draws
// them aligned, with a shadow or cut to a width, composing accented letters
// from a base glyph and an accent glyph. Texts of four characters or more
// draw through the font cache as pre-rendered rows.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class FontCache;
class FontCacheEntry;
class Quad;
class Renderable;
class Texture;

// The glyph of one code point.
struct FontSymbol {
    // Not owned: the page texture's skin.
    Quad* pBaseQuad = nullptr;
    // The accent drawn over the base of a composite character; not owned.
    Quad* pAccentQuad = nullptr;
    // Extra advance after the glyph.
    int spacing = 0;
    int accentOffsetX = 0;
    int accentOffsetY = 0;
};

class FontQuad : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Draw flags; combined bits each move the start point.
    enum {
        CENTER_X = 0x004,
        ALIGN_RIGHT = 0x008,
        CENTER_Y = 0x010,
        ALIGN_BOTTOM = 0x020,
        CENTER_CAPITALS = 0x040,
        ALIGN_BASELINE = 0x080,
        NO_FONT_CACHE = 0x100,
    };
    // An offset of setCompositeChar that asks for the default placement.
    static constexpr int DEFAULT_OFFSET = -999;

    // Advance of a code point without glyph, in texels.
    int spaceWidth = 4;
    // Extra advance after each glyph loaded from now on (may be negative).
    int charSpacing = 1;
    // Height of the tallest glyph at glyph index 0-255.
    int fontHeightRaw = 0;
    // From the top of a line down to the baseline.
    int fontBaselineRaw = 0;
    // From the top of a line down to the top of capitals, and of lowercase letters.
    int fontUppercaseLineRaw = 0;
    int fontLowercaseLineRaw = 0;
    uint8_t bUseFontCache = 1;
    uint8_t cacheFillWhite = 0;
    // Owned; made by finishLoading.
    FontCache* cache = nullptr;
    // Base name of the page textures.
    std::wstring name = L"<unknown>";
    // Page p holds the symbols of code points 256 p .. 256 p + 255; owned, made on first use.
    FontSymbol* symbolPages[256] = {};
    // Glyph index the next loaded skin receives.
    int nextSymbolToLoad = 0;

    FontQuad();
    ~FontQuad() override;

    // Loading, in this order: textures, composite characters, finishLoading.
    int addSourceTexture(Texture* texture, int firstIndex, bool identityTable);
    void addSourceTextures(const std::wstring& baseName);
    void setCompositeChar(uint32_t codePoint, uint32_t baseCodePoint, uint32_t accentCodePoint, int offsetX,
                          int offsetY);
    void setupCompositeChars();
    void finishLoading();

    // The symbol of a code point (its low 16 bits); null when its page does not exist.
    FontSymbol* findSymbol(uint32_t codePoint) const;
    // The same, making the page when missing.
    FontSymbol* getSymbol(uint32_t codePoint);

    // The glyph's size truncated to whole texels, or (spaceWidth, 0) without glyph.
    void getCharSize(uint32_t codePoint, int* width, int* height) const;
    // Width in texels and fontHeightRaw. With hitPosition: it becomes the index of
    // the character under that x (or the length) and the width stops before it.
    void measureTextRaw(const std::wstring& text, bool withTrailingSpacing, int* hitPosition, int* width,
                        int* height) const;
    void measureText(const std::wstring& text, bool withTrailingSpacing, int* hitPosition, float* width,
                     float* height) const;
    // Width of a text that may hold colour marks (which are skipped).
    void measureMarkedText(const std::wstring& text, float* width, float* height) const;

    void drawText(uint32_t colour, int flags, const std::wstring& text, const Vector& position);
    void drawTextWith(Renderable* renderable, int flags, const std::wstring& text);
    void drawTextWithShadowAt(uint32_t colour, int flags, const std::wstring& text, uint32_t shadowColour,
                              const Vector& position, const Vector& shadowOffset);
    void drawTextWithShadow(Renderable* renderable, int flags, const std::wstring& text, uint32_t shadowColour,
                            const Vector& shadowOffset);
    // The text cut to maxWidth with "..." when it is wider.
    void drawTextClipped(Renderable* renderable, int flags, const std::wstring& text, float maxWidth);

    // The text's first cache row, rendering it when it is not cached.
    FontCacheEntry* getCacheEntry(const std::wstring& text);
    FontCacheEntry* addTextToCache(const std::wstring& text);

private:
    // Glyph index to code point for the current language (or the identity).
    std::vector<uint32_t> loadGlyphTable(bool identityTable);
    // Start point of a text for the flags, in texels.
    void getStartOffset(int flags, const std::wstring& text, int* x, int* y) const;
    // Advance of one character: glyph width (or spaceWidth) plus its spacing.
    int getAdvance(uint32_t codePoint) const;
    void drawAccents(Renderable* textRenderable, const std::wstring& text);
};
