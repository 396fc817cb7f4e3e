/*
 * Maps code points to glyph quads taken from font textures, and measures and draws text with them.
 * Loading has an order: source textures first, then the composites, which look up glyphs already
 * stored; finishLoading must follow the source textures because it sizes the cache by the font
 * height they set. Drawing turns the flags into a start offset, draws the accents, and then draws
 * either cached rows or single glyphs. Measuring and drawing both step by glyph width plus
 * spacing, and a character without a glyph takes the width of a space.
 */
#include "engine/gfx/FontQuad.h"

#include <algorithm>

#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/MemoryFile.h"
#include "engine/gfx/CodePageTables.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/FontCacheEntry.h"
#include "engine/gfx/FontLanguage.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Texture.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS_ID(FontQuad, 0x03798622u, OQA_PARENT(OqaBase), OQA_NO_FACTORY)

namespace {

// Starts a colour mark inside a text; measureMarkedText gives it no width.
constexpr wchar_t COLOUR_MARK = 0x1E;
// Characters that follow the mark character, so a whole mark takes nine.
constexpr int MARK_LENGTH = 8;
// Glyph index 32 is the space: never a glyph.
constexpr int SPACE_INDEX = 32;
// firstIndex that keeps the next glyph index.
constexpr int KEEP_INDEX = 0xFFFF;
// Cap on the entries of a code-point table file.
constexpr uint32_t MAX_LUT_ENTRIES = 65536;

// Least significant byte first, whatever the host's byte order: 34 12 00 00 reads as 0x1234.
// Reading by bytes also needs no alignment.
uint32_t readUint32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// One accented character made of two glyphs. offsetY is either used as it stands or is D, which
// has setCompositeChar work it out from the accent's height.
struct Composite {
    uint16_t codePoint, base, accent;
    int offsetY;
};

constexpr int D = FontQuad::DEFAULT_OFFSET;

// The ogonek letters (accent 0x02DB) use offset 0, which leaves the accent at the height its own
// glyph has; the others are lifted above the letter.
const Composite COMPOSITES_1250[] = {
    {0x0104, 'A', 0x02DB, 0}, {0x0118, 'E', 0x02DB, 0}, {0x0105, 'a', 0x02DB, 0}, {0x0119, 'e', 0x02DB, 0},
    {0x0106, 'C', 0x00B4, D}, {0x0143, 'N', 0x00B4, D}, {0x00D3, 'O', 0x00B4, D}, {0x015A, 'S', 0x00B4, D},
    {0x0179, 'Z', 0x00B4, D}, {0x0107, 'c', 0x00B4, D}, {0x0144, 'n', 0x00B4, D}, {0x00F3, 'o', 0x00B4, D},
    {0x015B, 's', 0x00B4, D}, {0x017A, 'z', 0x00B4, D}, {0x017B, 'Z', 0x02D9, D}, {0x017C, 'z', 0x02D9, D},
};

// Grave, acute, circumflex, tilde, diaeresis, ring.
constexpr uint16_t GRV = 0x0060, ACU = 0x00B4, CIR = 0x02C6, TIL = 0x02DC, DIA = 0x00A8, RNG = 0x00B0;
// The cedilla sits below its letter, so its entries use offset 0 as well.
constexpr uint16_t CED = 0x00B8;

// The small i forms, 0x00EC to 0x00EF, are built on the glyph at 127 instead of 'i'.
// setCompositeChar counts 127 as a lowercase letter for their sake.
const Composite COMPOSITES_1252[] = {
    {0x0178, 'Y', DIA, D},
    {0x00C0, 'A', GRV, D}, {0x00C1, 'A', ACU, D}, {0x00C2, 'A', CIR, D}, {0x00C3, 'A', TIL, D},
    {0x00C4, 'A', DIA, D}, {0x00C5, 'A', RNG, D}, {0x00C7, 'C', CED, 0},
    {0x00C8, 'E', GRV, D}, {0x00C9, 'E', ACU, D}, {0x00CA, 'E', CIR, D}, {0x00CB, 'E', DIA, D},
    {0x00CC, 'I', GRV, D}, {0x00CD, 'I', ACU, D}, {0x00CE, 'I', CIR, D}, {0x00CF, 'I', DIA, D},
    {0x00D1, 'N', TIL, D},
    {0x00D2, 'O', GRV, D}, {0x00D3, 'O', ACU, D}, {0x00D4, 'O', CIR, D}, {0x00D5, 'O', TIL, D}, {0x00D6, 'O', DIA, D},
    {0x00D9, 'U', GRV, D}, {0x00DA, 'U', ACU, D}, {0x00DB, 'U', CIR, D}, {0x00DC, 'U', DIA, D},
    {0x00DD, 'Y', ACU, D},
    {0x00E0, 'a', GRV, D}, {0x00E1, 'a', ACU, D}, {0x00E2, 'a', CIR, D}, {0x00E3, 'a', TIL, D},
    {0x00E4, 'a', DIA, D}, {0x00E5, 'a', RNG, D}, {0x00E7, 'c', CED, 0},
    {0x00E8, 'e', GRV, D}, {0x00E9, 'e', ACU, D}, {0x00EA, 'e', CIR, D}, {0x00EB, 'e', DIA, D},
    {0x00EC, 127, GRV, D}, {0x00ED, 127, ACU, D}, {0x00EE, 127, CIR, D}, {0x00EF, 127, DIA, D},
    {0x00F1, 'n', TIL, D},
    {0x00F2, 'o', GRV, D}, {0x00F3, 'o', ACU, D}, {0x00F4, 'o', CIR, D}, {0x00F5, 'o', TIL, D}, {0x00F6, 'o', DIA, D},
    {0x00F9, 'u', GRV, D}, {0x00FA, 'u', ACU, D}, {0x00FB, 'u', CIR, D}, {0x00FC, 'u', DIA, D},
    {0x00FD, 'y', ACU, D}, {0x00FF, 'y', DIA, D},
};

}  // namespace

FontQuad::FontQuad() = default;

// The glyph quads are skins of the source textures and are not deleted here; the font owns its
// symbol pages and its cache.
FontQuad::~FontQuad() {
    delete cache;
    for (FontSymbol*& page : symbolPages) {
        delete[] page;
        page = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Symbols

FontSymbol* FontQuad::findSymbol(uint32_t codePoint) const {
    // Bits 8 to 15 pick the page and the low byte the entry: 0x0104 is entry 4 of page 1. Nothing
    // is created, so a lookup of an unused page gives null.
    const FontSymbol* page = symbolPages[(codePoint >> 8) & 0xFF];
    return page ? const_cast<FontSymbol*>(&page[codePoint & 0xFF]) : nullptr;
}

FontSymbol* FontQuad::getSymbol(uint32_t codePoint) {
    FontSymbol*& page = symbolPages[(codePoint >> 8) & 0xFF];
    // A page is made on first use, its symbols value-initialised. Pages never move afterwards, so
    // pointers to symbols stay valid until the font is destroyed.
    if (!page) page = new FontSymbol[256]();
    return &page[codePoint & 0xFF];
}

// ---------------------------------------------------------------------------
// Loading

std::vector<uint32_t> FontQuad::loadGlyphTable(bool identityTable) {
    // The table turns a glyph index, the position of a skin in the font's sequence, into a code
    // point.
    std::vector<uint32_t> table;
    if (identityTable) {
        for (uint32_t i = 0; i < 256; ++i) table.push_back(i);
        return table;
    }
    const std::wstring codePage = FontLanguage::getCodePage();
    // Single-byte code pages have 256 entries built in; the other two read theirs from a file.
    if (const uint16_t* fixed = CodePageTables::find(codePage)) {
        table.assign(fixed, fixed + 256);
        return table;
    }
    if (codePage != L"Korean" && codePage != L"Japanese") OQA_FATAL(L"No LUT for codepage '%s'.", codePage.c_str());

    // The code-point table file: 4 bytes not read, a count, then the code points.
    const std::wstring lutName = codePage + L".codepointLUT";
    // The cast gives null for a resource of another type as well as for a missing one.
    MemoryFile* file = dynamic_cast<MemoryFile*>(OQA->pResourceManager->find(lutName, true));
    OQA_ASSERT(file != nullptr);
    const uint8_t* bytes = file->bytes.data;
    const uint32_t length = file->bytes.length > 0 ? static_cast<uint32_t>(file->bytes.length) : 0;
    // This has to be checked first: the length is unsigned, and length - 8 below would wrap around
    // for a shorter file.
    if (length < 8) OQA_FATAL(L"Code-point table '%s' is %u bytes, shorter than its header.", lutName.c_str(), length);
    const uint32_t count = readUint32(bytes + 4);
    // Dividing the length avoids an overflow that multiplying the count could cause. A file of 20
    // bytes has room for 3 entries.
    if (count > MAX_LUT_ENTRIES || count > (length - 8) / 4)
        OQA_FATAL(L"Code-point table '%s' claims %u entries in %u bytes.", lutName.c_str(), count, length);
    for (uint32_t i = 0; i < count; ++i) table.push_back(readUint32(bytes + 8 + 4 * i));
    return table;
}

int FontQuad::addSourceTexture(Texture* _pTexture, int firstIndex, bool identityTable) {
    const std::vector<uint32_t> table = loadGlyphTable(identityTable);
    const size_t codepage2unicodeEntries = table.size();

    // Where the glyph indices start.
    if (firstIndex != KEEP_INDEX) nextSymbolToLoad = firstIndex;

    // The texture's skins must fit the table.
    OQA_ASSERT(nextSymbolToLoad+_pTexture->skins.size()<=codepage2unicodeEntries);

    // One glyph per skin, in order.
    for (Skin* skin : _pTexture->skins) {
        const int i = nextSymbolToLoad;
        nextSymbolToLoad = i + 1;
        // The index is used up but the skin is not, so the space has no glyph and is measured with
        // spaceWidth.
        if (i == SPACE_INDEX) continue;
        Quad* quad = dynamic_cast<Quad*>(skin);
        OQA_ASSERT(quad != nullptr);
        FontSymbol* sym = getSymbol(table[static_cast<size_t>(i)]);
        // Trips when two skins lead to the same code point, through the table or through
        // overlapping index ranges.
        OQA_ASSERT(sym->pBaseQuad==NULL);
        sym->pBaseQuad = quad;
        // With the origin at the top left, a glyph can be placed at the pen position as it is.
        quad->setOriginAlignment(7);
        sym->spacing = charSpacing;
        // The first 256 glyphs set the font height, which grows to the tallest of them. Later
        // glyphs must fit into it, as the cache rows are made for that height.
        if (i <= 255)
            fontHeightRaw = std::max(fontHeightRaw, static_cast<int>(quad->size.height));
        else if (!(sym->pBaseQuad->size.height <= static_cast<float>(fontHeightRaw)))
            oqaAssertFailed(L"Assertion failed.", "sym->pBaseQuad->height<=fontHeightRaw", __func__, __FILE__,
                            __LINE__);
    }
    return nextSymbolToLoad;
}

void FontQuad::addSourceTextures(const std::wstring& baseName) {
    name = baseName;
    // A resource that is not a texture gives null, which ends the loops below just as a missing
    // one does.
    auto findTexture = [](const std::wstring& textureName) {
        return dynamic_cast<Texture*>(OQA->pResourceManager->find(textureName, false));
    };
    int first = 0;
    // Numbering starts at 1 and stops at the first gap: with 1, 2 and 4 present, 4 is not loaded.
    for (int n = 1;; ++n) {
        Texture* texture = findTexture(formatString(L"%s%d", baseName.c_str(), n));
        if (!texture) break;
        addSourceTexture(texture, first, false);
        // The next texture goes on with the glyph index where this one ended.
        first = KEEP_INDEX;
    }
    // Extra textures start behind the first 256 glyphs whatever the main ones filled, so they need
    // a table with more than 256 entries.
    first = 256;
    for (int n = 1;; ++n) {
        Texture* texture = findTexture(formatString(L"%sExtra%d", baseName.c_str(), n));
        if (!texture) break;
        addSourceTexture(texture, first, false);
        first = KEEP_INDEX;
    }
}

void FontQuad::setCompositeChar(uint32_t codePoint, uint32_t baseCodePoint, uint32_t accentCodePoint, int offsetX,
                                int offsetY) {
    const FontSymbol* base = findSymbol(baseCodePoint);
    // The loaded fonts have the base glyphs of their composites; without one
    // the character stays as it is.
    if (!base || !base->pBaseQuad) return;
    // The accent is only looked up, while the composite's own symbol may need a new page. That
    // leaves base and accent valid, since existing pages stay where they are.
    const FontSymbol* accent = findSymbol(accentCodePoint);
    Quad* accentQuad = accent ? accent->pBaseQuad : nullptr;
    FontSymbol* sym = getSymbol(codePoint);
    // Replaces a glyph the textures may already have given this character. The quad is shared with
    // the base letter, not copied.
    sym->pBaseQuad = base->pBaseQuad;
    sym->pAccentQuad = accentQuad;
    OQA_ASSERT(sym->pAccentQuad!=NULL);
    sym->spacing = base->spacing;
    const float baseWidth = base->pBaseQuad->size.width;
    // Centres the accent over the letter: widths 8 and 5 give (8 + 1 - 5) / 2 = 2. A wider accent
    // gets a negative offset and sticks out on both sides.
    if (offsetX == DEFAULT_OFFSET)
        offsetX = static_cast<int>((baseWidth + 1.0f - sym->pAccentQuad->size.width) * 0.5f);
    // Offsets grow upwards from the top of the line. An accent 3 high over a letter whose top line
    // is 2 gets 3 + 1 - 2 = 2: it reaches down to -1, one pixel above the letter at -2. Both line
    // fields must be set before this runs.
    if (offsetY == DEFAULT_OFFSET) {
        const bool bLowercase = (baseCodePoint >= 'a' && baseCodePoint <= 'z') || baseCodePoint == 127;
        const int line = bLowercase ? fontLowercaseLineRaw : fontUppercaseLineRaw;
        offsetY = static_cast<int>(sym->pAccentQuad->size.height) + 1 - line;
    }
    sym->accentOffsetX = offsetX;
    sym->accentOffsetY = offsetY;
}

void FontQuad::setupCompositeChars() {
    // Any value other than exactly "Yes" leaves the characters with the glyphs the textures gave
    // them.
    if (FontLanguage::getCompositeChars() != L"Yes") return;
    const std::wstring codePage = FontLanguage::getCodePage();
    auto apply = [this](const Composite* list, size_t count) {
        for (size_t i = 0; i < count; ++i)
            setCompositeChar(list[i].codePoint, list[i].base, list[i].accent, DEFAULT_OFFSET, list[i].offsetY);
    };
    // Other code pages have no list, so nothing is composed for them.
    if (codePage == L"1250") apply(COMPOSITES_1250, std::size(COMPOSITES_1250));
    if (codePage == L"1252") apply(COMPOSITES_1252, std::size(COMPOSITES_1252));
}

void FontQuad::finishLoading() {
    // Glyphs hang from the top of the line, so the height of one that stands on the baseline is
    // the baseline's distance from the top. The first of the three that has a glyph decides.
    for (uint32_t c : {uint32_t('A'), uint32_t('a'), uint32_t('0')}) {
        const FontSymbol* sym = findSymbol(c);
        if (sym && sym->pBaseQuad) {
            fontBaselineRaw = static_cast<int>(sym->pBaseQuad->size.height);
            break;
        }
    }
    // A second call starts with an empty cache; row pointers taken from the old one are no longer
    // valid.
    delete cache;
    // The extra pixel keeps neighbouring rows apart: a font height of 12 at 2 texels per unit
    // gives rows of 25, of which the drawn quad covers 24.
    cache = new FontCache(formatString(L"%s%dpx", name.c_str(), fontHeightRaw),
                          Texture::getTexelsPerUnit() * fontHeightRaw + 1, cacheFillWhite != 0);
}

// ---------------------------------------------------------------------------
// Measuring

void FontQuad::getCharSize(uint32_t codePoint, int* width, int* height) const {
    // A character without a glyph, such as the space, has a width but no height.
    const FontSymbol* sym = findSymbol(codePoint);
    if (sym && sym->pBaseQuad) {
        *width = static_cast<int>(sym->pBaseQuad->size.width);
        *height = static_cast<int>(sym->pBaseQuad->size.height);
    } else {
        *width = spaceWidth;
        *height = 0;
    }
}

int FontQuad::getAdvance(uint32_t codePoint) const {
    int w = 0, h = 0;
    getCharSize(codePoint, &w, &h);
    const FontSymbol* sym = findSymbol(codePoint);
    return w + (sym ? sym->spacing : 0);
}

void FontQuad::measureTextRaw(const std::wstring& text, bool withTrailingSpacing, int* hitPosition, int* width,
                              int* height) const {
    // hitPosition goes in as a width and comes out as a number of characters. With advances of 6
    // and a limit of 13, two characters fit: the third would end at 18, so the result is 2 and the
    // width 12.
    const int n = static_cast<int>(text.size());
    int pen = 0;
    for (int i = 0; i < n; ++i) {
        const uint32_t c = static_cast<uint32_t>(text[static_cast<size_t>(i)]);
        int w = 0, h = 0;
        getCharSize(c, &w, &h);
        int advance = w;
        // The spacing after the last character is left out unless asked for, so that centred and
        // right-aligned text is placed by what is visible.
        if (i < n - 1 || withTrailingSpacing) {
            const FontSymbol* sym = findSymbol(c);
            advance += sym ? sym->spacing : 0;
        }
        // A character that ends exactly at the limit still fits.
        if (hitPosition && pen + advance > *hitPosition) {
            *hitPosition = i;
            *width = pen;
            *height = fontHeightRaw;
            return;
        }
        pen += advance;
    }
    // Everything fitted, so the position is the full length.
    if (hitPosition) *hitPosition = n;
    *width = pen;
    *height = fontHeightRaw;
}

void FontQuad::measureText(const std::wstring& text, bool withTrailingSpacing, int* hitPosition, float* width,
                           float* height) const {
    int w = 0, h = 0;
    measureTextRaw(text, withTrailingSpacing, hitPosition, &w, &h);
    *width = static_cast<float>(w);
    *height = static_cast<float>(h);
}

void FontQuad::measureMarkedText(const std::wstring& text, float* width, float* height) const {
    float sum = 0.0f;
    size_t start = 0;
    // The equal case handles a text that ends with a complete mark: the last piece is empty and
    // adds nothing. A mark cut short puts start beyond the end, which stops the loop before substr
    // could throw.
    while (start <= text.size()) {
        const size_t mark = text.find(COLOUR_MARK, start);
        const std::wstring piece = text.substr(start, mark == std::wstring::npos ? std::wstring::npos : mark - start);
        float w = 0.0f, h = 0.0f;
        // Trailing spacing counts because the next piece follows on the same line.
        measureText(piece, true, nullptr, &w, &h);
        sum += w;
        if (mark == std::wstring::npos) break;
        // The mark's characters, as far as the text has them.
        start = mark + 1 + MARK_LENGTH;
    }
    *width = sum;
    *height = static_cast<float>(fontHeightRaw);
}

// ---------------------------------------------------------------------------
// Drawing

void FontQuad::getStartOffset(int flags, const std::wstring& text, int* x, int* y) const {
    int width = 0, height = 0;
    measureTextRaw(text, false, nullptr, &width, &height);
    *x = 0;
    *y = 0;
    // Flags add up, so those for one axis should not be combined. Halves are rounded down: a width
    // of 41 centred moves the start by -20.
    if (flags & CENTER_X) *x -= width / 2;
    if (flags & ALIGN_RIGHT) *x -= width;
    if (flags & CENTER_Y) *y += fontHeightRaw / 2;
    if (flags & ALIGN_BOTTOM) *y += fontHeightRaw;
    if (flags & CENTER_CAPITALS) *y += (fontUppercaseLineRaw + fontBaselineRaw) / 2;
    if (flags & ALIGN_BASELINE) *y += fontBaselineRaw;
}

void FontQuad::drawAccents(Renderable* textRenderable, const std::wstring& text) {
    Renderable accent;
    accent.bSkipVisibility = true;
    // The text's start offset is already part of this transform, so the pen below begins at 0.
    accent.postXform = textRenderable->Xform;
    accent.color = textRenderable->color;
    int pen = 0;
    for (wchar_t ch : text) {
        const uint32_t c = static_cast<uint32_t>(ch);
        const FontSymbol* sym = findSymbol(c);
        if (sym && sym->pAccentQuad) {
            const Vector at(static_cast<float>(pen + sym->accentOffsetX), static_cast<float>(sym->accentOffsetY), 0.0f);
            accent.setTransform(sym->pAccentQuad, &at, nullptr, nullptr, nullptr);
            accent.render();
        }
        // Characters without an accent move the pen too, in step with the letters drawn
        // separately.
        pen += getAdvance(c);
    }
    accent.pSkin = nullptr;
}

void FontQuad::drawTextWith(Renderable* renderable, int flags, const std::wstring& text) {
    // Nothing to draw.
    if (text.empty()) return;

    // The start point.
    int x = 0, y = 0;
    getStartOffset(flags, text, &x, &y);

    // A renderable in the caller's frame, at the start point.
    Renderable temporary;
    temporary.bSkipVisibility = true;
    temporary.color = renderable->color;
    // The alignment offset goes into the temporary's own position and the caller's transform is
    // applied after it, so offsets are in font units and scale with the text.
    temporary.position = Vector(static_cast<float>(x), static_cast<float>(y), 0.0f);
    temporary.postXform = renderable->Xform;
    temporary.updateVisuals();

    const bool bCacheOn = OQA->pGraphics && OQA->pGraphics->bEnableFontCache;
    // Short texts, up to three characters, skip the cache and are drawn glyph by glyph. Cached
    // rows hold base letters without accents, which is why the accents are drawn separately here
    // too.
    if (bUseFontCache && !(flags & NO_FONT_CACHE) && bCacheOn && cache && text.size() >= 4) {
        // Cached rows side by side.
        drawAccents(&temporary, text);
        for (FontCacheEntry* e = getCacheEntry(text); e; e = e->nextRow) {
            e->draw(&temporary);
            // The next row starts where this quad ends. draw reads the finished transform, so it
            // has to be updated after each move.
            temporary.position.x += e->quad->size.width;
            temporary.updateVisuals();
        }
        return;
    }

    // Glyph by glyph.
    drawAccents(&temporary, text);
    // setTransform is given the full position, so the pen starts at x here. The accents rely on
    // the temporary's own transform and therefore had to be drawn before this loop changes it.
    int pen = x;
    for (wchar_t ch : text) {
        const uint32_t c = static_cast<uint32_t>(ch);
        const FontSymbol* sym = findSymbol(c);
        if (sym && sym->pBaseQuad) {
            const Vector at(static_cast<float>(pen), static_cast<float>(y), 0.0f);
            temporary.setTransform(sym->pBaseQuad, &at, nullptr, nullptr, nullptr);
            temporary.render();
        }
        pen += getAdvance(c);
    }
    // The last glyph's quad belongs to its texture; the temporary must not keep it.
    temporary.pSkin = nullptr;
}

void FontQuad::drawText(uint32_t colour, int flags, const std::wstring& text, const Vector& position) {
    Renderable at;
    at.bSkipVisibility = true;
    at.color = colour;
    at.position = position;
    // drawTextWith takes the transform and not the position, so it must be worked out first.
    at.updateVisuals();
    drawTextWith(&at, flags, text);
}

void FontQuad::drawTextWithShadow(Renderable* renderable, int flags, const std::wstring& text, uint32_t shadowColour,
                                  const Vector& shadowOffset) {
    // Without high detail the text is drawn once, with no shadow.
    if (OQA->pGraphics && OQA->pGraphics->bHighDetail) {
        const Vector savedPosition = renderable->position;
        const uint32_t savedColour = renderable->color;
        // The caller's renderable is moved for the shadow and put back before the text itself is
        // drawn over it. The offset is in the space of the renderable's position, not in font
        // units.
        renderable->position = savedPosition + shadowOffset;
        renderable->updateVisuals();
        renderable->color = shadowColour;
        drawTextWith(renderable, flags, text);
        renderable->position = savedPosition;
        renderable->updateVisuals();
        renderable->color = savedColour;
    }
    drawTextWith(renderable, flags, text);
}

void FontQuad::drawTextWithShadowAt(uint32_t colour, int flags, const std::wstring& text, uint32_t shadowColour,
                                    const Vector& position, const Vector& shadowOffset) {
    Renderable at;
    at.bSkipVisibility = true;
    at.color = colour;
    at.position = position;
    at.updateVisuals();
    drawTextWithShadow(&at, flags, text, shadowColour, shadowOffset);
}

void FontQuad::drawTextClipped(Renderable* renderable, int flags, const std::wstring& text, float maxWidth) {
    int width = 0, height = 0;
    measureTextRaw(text, false, nullptr, &width, &height);
    // A text that just fits is drawn whole, without room set aside for the dots.
    if (static_cast<float>(width) <= maxWidth) {
        drawTextWith(renderable, flags, text);
        return;
    }
    int dotsWidth = 0;
    measureTextRaw(L"...", false, nullptr, &dotsWidth, &height);
    // The width left for the text in front of the dots. With a maximum of 50, dots 12 wide and
    // advances of 6, the limit is 38: six characters stay, and 36 + 12 = 48 fits.
    int hit = static_cast<int>(maxWidth - static_cast<float>(dotsWidth));
    // hit now turns from a width into a character count. If the maximum is narrower than the dots
    // the limit is negative, no character passes, and the dots are drawn alone.
    measureTextRaw(text, false, &hit, &width, &height);
    drawTextWith(renderable, flags, text.substr(0, static_cast<size_t>(hit)) + L"...");
}

// ---------------------------------------------------------------------------
// Cache

FontCacheEntry* FontQuad::getCacheEntry(const std::wstring& text) {
    // Needs the cache made by finishLoading. A row found here is not marked as used until it is
    // drawn, so it should be drawn in the same frame.
    FontCacheEntry* e = cache->findText(text);
    return e ? e : addTextToCache(text);
}

// Makes no lookup: called for a text already cached, it would render a second chain. An empty text
// gives null.
FontCacheEntry* FontQuad::addTextToCache(const std::wstring& text) { return cache->addFontQuadText(text, this); }
