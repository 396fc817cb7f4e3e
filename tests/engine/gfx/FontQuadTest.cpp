// The bitmap font on glyph pages made by the test: measuring, glyph tables,
// composite characters, and drawing read back from a real frame (alignment,
// the cached path, shadows, clipping, accents).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/MemoryFile.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/FontCacheEntry.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Renderable.h"
#include "support/ExpectFatal.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/PictureFixtures.h"
#include "support/TextureFixtures.h"

namespace {

// Colour of an ASCII glyph of the GlyphFont page.
uint32_t asciiColour(char c) { return glyphColour(0, c - '!'); }

}  // namespace

TEST(FontQuad, MeasuresAdvancesSpacingAndHitPositions) {
    WindowlessTextureEngine rig;
    GlyphFont glyphs(5, 8, 1);
    glyphs.finish();
    FontQuad& font = *glyphs.font;
    EXPECT_EQ(font.fontHeightRaw, 8);
    EXPECT_EQ(font.fontBaselineRaw, 8);

    struct Case {
        const wchar_t* text;
        bool bTrailing;
        int hit;  // -1: none
        int width, hitOut;
    };
    const Case cases[] = {
        {L"", false, -1, 0, -1},
        {L"A", false, -1, 5, -1},
        {L"A", true, -1, 6, -1},
        {L"AB", false, -1, 11, -1},
        {L"iW", false, -1, 3 + 7, -1},
        // The space has no glyph: spaceWidth and no spacing.
        {L"A B", false, -1, 6 + 4 + 5, -1},
        {L" ", true, -1, 4, -1},
        // Code points without a page advance by spaceWidth.
        {L"A\x4e2d", false, -1, 6 + 4, -1},
        // Hit positions in "ab" (advances 6 and 6).
        {L"ab", true, 5, 0, 0},
        {L"ab", true, 6, 6, 1},
        {L"ab", true, 12, 12, 2},
        {L"ab", true, 40, 12, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << std::string(c.text, c.text + wcslen(c.text)) << "' hit " << c.hit);
        int hit = c.hit, width = -1, height = -1;
        font.measureTextRaw(c.text, c.bTrailing, c.hit >= 0 ? &hit : nullptr, &width, &height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, 8);
        if (c.hit >= 0) {
            EXPECT_EQ(hit, c.hitOut);
        }
    }

    // Negative spacing narrows; marked text skips its marks and counts trailing spacing.
    GlyphFont narrow(5, 8, -1);
    int width = 0, height = 0;
    narrow.font->measureTextRaw(L"AAA", false, nullptr, &width, &height);
    EXPECT_EQ(width, 4 + 4 + 5);
    float markedWidth = 0, markedHeight = 0;
    font.measureMarkedText(L"A\x1e{ff0000}B\x1e{000001}", &markedWidth, &markedHeight);
    EXPECT_EQ(markedWidth, 12.0f);
    EXPECT_EQ(markedHeight, 8.0f);
}

TEST(FontQuad, GlyphIndicesFollowTheCodePageTable) {
    WindowlessTextureEngine rig;
    struct Case {
        const wchar_t* codePage;
        bool bIdentity;
        uint32_t codePointOfIndex0x8A;
        uint32_t codePointOfIndex0xFF;
    };
    const Case cases[] = {
        {L"1252", false, 0x0160, 0x00FF},
        {L"1251", false, 0x0409, 0x044F},
        {L"1250", false, 0x0160, 0x02D9},
        {L"1253", false, 0x008A, 0xF8FB},
        {L"1255", false, 0x008A, 0xF896},
        {L"1251", true, 0x008A, 0x00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.codePage, c.codePage + 4) << " identity " << c.bIdentity);
        ScopedFontLanguage language(c.codePage);
        FontQuad font;
        auto page = makeGlyphPage("page.tga", 7, std::vector<GlyphSize>(0x76, {3, 4}));
        EXPECT_EQ(font.addSourceTexture(page.get(), 0x8A, c.bIdentity), 0x100);
        ASSERT_NE(font.findSymbol(c.codePointOfIndex0x8A), nullptr);
        EXPECT_EQ(font.findSymbol(c.codePointOfIndex0x8A)->pBaseQuad, page->skins[0]);
        EXPECT_EQ(font.findSymbol(c.codePointOfIndex0xFF)->pBaseQuad, page->skins[0xFF - 0x8A]);
        EXPECT_EQ(font.findSymbol(c.codePointOfIndex0x8A)->spacing, 1);
    }

    // Index 32 is never a glyph; firstIndex 0xFFFF continues; U+1F600 is U+F600.
    ScopedFontLanguage language(L"1252");
    FontQuad font;
    auto page = makeGlyphPage("page.tga", 7, std::vector<GlyphSize>(2, {3, 4}));
    EXPECT_EQ(font.addSourceTexture(page.get(), 31, false), 33);
    EXPECT_EQ(font.findSymbol(31)->pBaseQuad, page->skins[0]);
    EXPECT_EQ(font.findSymbol(32)->pBaseQuad, nullptr);
    auto more = makeGlyphPage("more.tga", 8, std::vector<GlyphSize>(1, {3, 4}));
    EXPECT_EQ(font.addSourceTexture(more.get(), 0xFFFF, false), 34);
    EXPECT_EQ(font.findSymbol(33)->pBaseQuad, more->skins[0]);
    EXPECT_EQ(font.findSymbol(0x1F600), font.findSymbol(0xF600));
}

TEST(FontQuad, CodePointTableFileForKoreanAndJapanese) {
    WindowlessTextureEngine rig;
    ResourceManager resources;
    rig.disk.engine.pResourceManager = &resources;
    // 4 bytes not read, a count of 260, then U+AC00 + i for glyph index i.
    std::string bytes = {9, 9, 9, 9, 4, 1, 0, 0};
    for (uint32_t i = 0; i < 260; ++i)
        for (int b = 0; b < 4; ++b) bytes.push_back(char(((0xAC00 + i) >> (8 * b)) & 0xFF));
    MemoryFile lut;
    lut.bytes = ByteBuffer(bytes.data(), int(bytes.size()));
    resources.addResource(L"Korean.codepointLUT", &lut);
    {
        ScopedFontLanguage language(L"Korean");
        FontQuad font;
        auto page = makeGlyphPage("page.tga", 7, std::vector<GlyphSize>(2, {3, 4}));
        EXPECT_EQ(font.addSourceTexture(page.get(), 0, false), 2);
        EXPECT_EQ(font.findSymbol(0xAC01)->pBaseQuad, page->skins[1]);
        // Beyond index 255 glyphs may not be taller than the first 256.
        auto low = makeGlyphPage("low.tga", 7, std::vector<GlyphSize>(1, {3, 4}));
        EXPECT_EQ(font.addSourceTexture(low.get(), 256, false), 257);
        EXPECT_EQ(font.findSymbol(0xAC00 + 256)->pBaseQuad, low->skins[0]);
        auto tall = makeGlyphPage("tall.tga", 8, std::vector<GlyphSize>(1, {3, 5}));
        EXPECT_FATAL(font.addSourceTexture(tall.get(), 257, false),
                     regexLiteral("sym->pBaseQuad->height<=fontHeightRaw"));
        // Three glyphs from 258 would not fit the table's 260 entries.
        auto three = makeGlyphPage("three.tga", 7, std::vector<GlyphSize>(3, {3, 4}));
        EXPECT_FATAL(font.addSourceTexture(three.get(), 258, false),
                     regexLiteral("nextSymbolToLoad+_pTexture->skins.size()<=codepage2unicodeEntries"));

        // A numbered set by name: "fnt1", "fnt2" from index 0, "fntExtra1" from 256.
        auto one = makeGlyphPage("one.tga", 1, std::vector<GlyphSize>(2, {3, 4}));
        auto two = makeGlyphPage("two.tga", 2, std::vector<GlyphSize>(1, {3, 4}));
        auto extra = makeGlyphPage("extra.tga", 3, std::vector<GlyphSize>(1, {3, 4}));
        resources.addResource(L"fnt1", one.get());
        resources.addResource(L"fnt2", two.get());
        resources.addResource(L"fntExtra1", extra.get());
        FontQuad set;
        set.addSourceTextures(L"fnt");
        EXPECT_EQ(set.name, L"fnt");
        EXPECT_EQ(set.findSymbol(0xAC01)->pBaseQuad, one->skins[1]);
        EXPECT_EQ(set.findSymbol(0xAC02)->pBaseQuad, two->skins[0]);
        EXPECT_EQ(set.findSymbol(0xAC00 + 256)->pBaseQuad, extra->skins[0]);
        EXPECT_EQ(set.nextSymbolToLoad, 257);
    }
    // A table whose count claims more entries than its bytes hold.
    MemoryFile shortLut;
    const std::string claims = {0, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0};
    shortLut.bytes = ByteBuffer(claims.data(), int(claims.size()));
    resources.addResource(L"Japanese.codepointLUT", &shortLut);
    ScopedFontLanguage japanese(L"Japanese");
    FontQuad font;
    auto page = makeGlyphPage("page.tga", 7, std::vector<GlyphSize>(1, {3, 4}));
    EXPECT_FATAL(font.addSourceTexture(page.get(), 0, false),
                 regexLiteral("Code-point table 'Japanese.codepointLUT' claims 9 entries in 12 bytes."));
    rig.disk.engine.pResourceManager = nullptr;
}

TEST(FontQuad, LoadingFailuresAreFatal) {
    WindowlessTextureEngine rig;
    ResourceManager resources;
    rig.disk.engine.pResourceManager = &resources;
    auto page = makeGlyphPage("page.tga", 7, std::vector<GlyphSize>(2, {3, 4}));
    {
        ScopedFontLanguage language(L"Klingon");
        FontQuad font;
        EXPECT_FATAL(font.addSourceTexture(page.get(), 0, false), regexLiteral("No LUT for codepage 'Klingon'."));
    }
    {
        ScopedFontLanguage language(L"Japanese");
        FontQuad font;
        EXPECT_FATAL(font.addSourceTexture(page.get(), 0, false),
                     regexLiteral("Could not find resource 'Japanese.codepointLUT'."));
    }
    FontQuad font;
    font.addSourceTexture(page.get(), 40, false);
    EXPECT_FATAL(font.addSourceTexture(page.get(), 40, false), regexLiteral("sym->pBaseQuad==NULL"));
    // A composite needs its accent glyph.
    EXPECT_FATAL(font.setCompositeChar(0xE9, 40, 0xB4, FontQuad::DEFAULT_OFFSET, FontQuad::DEFAULT_OFFSET),
                 regexLiteral("sym->pAccentQuad!=NULL"));
    rig.disk.engine.pResourceManager = nullptr;
}

TEST(FontQuad, CompositeCharactersOfTheLanguage) {
    WindowlessTextureEngine rig;
    // Polish: ogonek at glyph index 0xB2, acute at 0xB4, dot above at 0xFF.
    ScopedFontLanguage language(L"1250");
    GlyphFont glyphs(5, 8, 1);
    glyphs.addAccentPage(0xB2);
    glyphs.addAccentPage(0xB4);
    glyphs.addAccentPage(0xFF);
    glyphs.font->setupCompositeChars();
    glyphs.finish();
    FontQuad& font = *glyphs.font;
    const Quad* dot = static_cast<Quad*>(glyphs.pages[3]->skins[0]);
    const Quad* ogonek = static_cast<Quad*>(glyphs.pages[1]->skins[0]);

    struct Case {
        uint32_t codePoint;
        char base;
        const Quad* accent;
        int offsetX, offsetY;
    };
    // Default x: (5 + 1 - 3) / 2 = 1; default y: accent height 2 + 1 - line
    // (lowercase line 3, uppercase line 1); the ogonek sits at y 0.
    const Case cases[] = {
        {0x017C, 'z', dot, 1, 0},   // ż
        {0x017B, 'Z', dot, 1, 2},   // Ż
        {0x0105, 'a', ogonek, 1, 0},  // ą
        {0x0118, 'E', ogonek, 1, 0},  // Ę
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePoint);
        const FontSymbol* sym = font.findSymbol(c.codePoint);
        ASSERT_NE(sym, nullptr);
        EXPECT_EQ(sym->pBaseQuad, font.findSymbol(uint32_t(c.base))->pBaseQuad);
        EXPECT_EQ(sym->pAccentQuad, c.accent);
        EXPECT_EQ(sym->accentOffsetX, c.offsetX);
        EXPECT_EQ(sym->accentOffsetY, c.offsetY);
        EXPECT_EQ(sym->spacing, 1);
    }
    int width = 0, height = 0;
    font.measureTextRaw(L"\x17c\x17c", false, nullptr, &width, &height);
    EXPECT_EQ(width, 11);

    // Without "Yes" nothing is composed.
    ScopedFontLanguage plain(L"1250", L"No");
    GlyphFont other(5, 8, 1);
    other.font->setupCompositeChars();
    EXPECT_EQ(other.font->findSymbol(0x017C), nullptr);
}

// Drawing, read back from the frame. One world unit is one pixel; text at
// (x, y) extends right and down from its top-left corner.
class FontQuadDrawing : public DrawingTest {
protected:
    std::unique_ptr<GlyphFont> glyphs;

    void SetUp() override {
        DrawingTest::SetUp();
        if (!scene) return;
        scene->graphics->setInitialFrameRenderState();
        scene->beginFrame();
        glyphs = std::make_unique<GlyphFont>(5, 8, 1);
        glyphs->addAccentPage(0xB4);
        glyphs->font->setCompositeChar(0xE9, 'e', 0xB4, FontQuad::DEFAULT_OFFSET, FontQuad::DEFAULT_OFFSET);
        glyphs->finish();
    }
    void TearDown() override { glyphs.reset(); }

    FontQuad& font() { return *glyphs->font; }
};

TEST_F(FontQuadDrawing, AlignmentFlagsMoveTheStartPoint) {
    // "AB" is 11 wide and 8 high; baseline 8, capitals line 1.
    struct Case {
        int flags;
        int left, top;  // the text's top-left corner for a position at (0, 0)
    };
    const Case cases[] = {
        {0, 0, 0},
        {FontQuad::CENTER_X, -5, 0},
        {FontQuad::ALIGN_RIGHT, -11, 0},
        {FontQuad::CENTER_Y, 0, 4},
        {FontQuad::ALIGN_BOTTOM, 0, 8},
        {FontQuad::CENTER_CAPITALS, 0, 4},
        {FontQuad::ALIGN_BASELINE, 0, 8},
        {FontQuad::ALIGN_RIGHT | FontQuad::ALIGN_BOTTOM, -11, 8},
        {0x001 | 0x002 | 0x200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        scene->beginFrame();
        font().drawText(0xFFFFFFFFu, c.flags, L"AB", Vector(0.0f, 0.0f, 0.0f));
        // The corner pixel of 'A', the last of 'B', and just outside both.
        EXPECT_TRUE(sameColour(scene->pixelAt(c.left, c.top - 1), asciiColour('A')));
        EXPECT_TRUE(sameColour(scene->pixelAt(c.left + 10, c.top - 8), asciiColour('B')));
        EXPECT_TRUE(sameColour(scene->pixelAt(c.left + 5, c.top - 4), opaque::BLACK)) << "the spacing column";
        EXPECT_TRUE(sameColour(scene->pixelAt(c.left - 1, c.top - 1), opaque::BLACK));
        EXPECT_TRUE(sameColour(scene->pixelAt(c.left, c.top), opaque::BLACK));
    }
}

TEST_F(FontQuadDrawing, FourCharactersOrMoreGoThroughTheCache) {
    FontCache& cache = *font().cache;
    struct Case {
        const wchar_t* text;
        int flags;
        bool bCacheSwitch;
        bool bCached;
    };
    const Case cases[] = {
        {L"ABC", 0, true, false},
        {L"ABCD", 0, true, true},
        {L"ABCE", FontQuad::NO_FONT_CACHE, true, false},
        {L"ABCF", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.bCacheSwitch);
        scene->beginFrame();
        scene->graphics->bEnableFontCache = c.bCacheSwitch;
        font().drawText(0xFFFFFFFFu, c.flags, c.text, Vector(-100.0f, 50.0f, 0.0f));
        EXPECT_EQ(cache.findText(c.text) != nullptr, c.bCached);
        // Either way the glyphs land in the same place: 'A' at x -100, 'C' at x -88.
        EXPECT_TRUE(sameColour(scene->pixelAt(-100, 49), asciiColour('A')));
        EXPECT_TRUE(sameColour(scene->pixelAt(-88, 42), asciiColour('C')));
        EXPECT_TRUE(sameColour(scene->pixelAt(-95, 49), opaque::BLACK));
    }
    scene->graphics->bEnableFontCache = true;
    // The font cache only tints: a colour modulates the cached glyphs.
    scene->beginFrame();
    font().drawText(rgba(255, 255, 0), 0, L"AAAA", Vector(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(sameColour(scene->pixelAt(1, -1), rgba(uint32_t(redOf(asciiColour('A'))), 0, 0), 1));
}

TEST_F(FontQuadDrawing, ShadowOnlyWithTheDetailFlag) {
    for (bool bDetail : {true, false}) {
        SCOPED_TRACE(bDetail);
        scene->beginFrame();
        scene->graphics->bHighDetail = bDetail;
        font().drawTextWithShadowAt(0xFFFFFFFFu, 0, L"AB", rgba(0, 0, 0, 255) | 0x00402000u, Vector(0.0f, 0.0f, 0.0f),
                                    Vector(3.0f, -3.0f, 0.0f));
        // The text over its shadow, and the shadow's bottom-right corner alone.
        EXPECT_TRUE(sameColour(scene->pixelAt(0, -1), asciiColour('A')));
        const uint32_t corner = scene->pixelAt(13, -10);
        if (bDetail) {
            // The glyph colour modulated by the shadow colour (0, 32, 64).
            const uint32_t b = asciiColour('B');
            EXPECT_TRUE(sameColour(corner, rgba(0, 0, uint32_t(blueOf(b) * 64 / 255)), 1));
        } else {
            EXPECT_TRUE(sameColour(corner, opaque::BLACK));
        }
    }
    scene->graphics->bHighDetail = false;
}

TEST_F(FontQuadDrawing, ClippedTextEndsWithDots) {
    // "ABCDEFGH" is 47 wide; "..." is 17 wide.
    struct Case {
        float maxWidth;
        const wchar_t* drawn;
    };
    const Case cases[] = {
        {47, L"ABCDEFGH"},
        {46, L"ABCD..."},
        {40, L"ABC..."},
        {23, L"A..."},
        {16, L"..."},
    };
    Renderable at;
    at.updateVisuals();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxWidth);
        scene->beginFrame();
        font().drawTextClipped(&at, 0, L"ABCDEFGH", c.maxWidth);
        const std::wstring drawn = c.drawn;
        if (drawn.size() >= 4) {
            EXPECT_NE(font().cache->findText(drawn), nullptr);
        }
        // The first dot's place.
        const int firstDot = int(drawn.find(L'.')) * 6;
        if (drawn.find(L'.') != std::wstring::npos) {
            EXPECT_TRUE(sameColour(scene->pixelAt(firstDot, -1), asciiColour('.')));
        }
    }
}

TEST_F(FontQuadDrawing, ComposedAccentSitsAboveItsBase) {
    // é = e + acute: accent 3 x 2 at x (5 + 1 - 3) / 2 = 1, y 2 + 1 - 3 = 0
    // (its lower edge one texel above the lowercase line at y -3, where the
    // letter's pixels begin).
    for (const wchar_t* text : {L"\xe9", L"x\xe9xx"}) {
        SCOPED_TRACE(wcslen(text));
        const int left = text[0] == L'x' ? 6 : 0;
        scene->beginFrame();
        font().drawText(0xFFFFFFFFu, 0, text, Vector(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(sameColour(scene->pixelAt(left, -4), asciiColour('e')));
        EXPECT_TRUE(sameColour(scene->pixelAt(left + 1, -1), glyphColour(1, 0)));
        EXPECT_TRUE(sameColour(scene->pixelAt(left + 3, -2), glyphColour(1, 0)));
        EXPECT_TRUE(sameColour(scene->pixelAt(left, -1), opaque::BLACK));
        EXPECT_TRUE(sameColour(scene->pixelAt(left + 4, -1), opaque::BLACK));
        EXPECT_TRUE(sameColour(scene->pixelAt(left + 1, -3), opaque::BLACK));
        EXPECT_TRUE(sameColour(scene->pixelAt(left + 1, 0), opaque::BLACK));
    }
}
