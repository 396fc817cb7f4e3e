#include "datagen/GeneratedData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using datagen::ArchiveContent;
using datagen::GeneratedPicture;
using datagen::SkinRect;

// Generated once per code page: the tests only read it.
const ArchiveContent& fontsOf(int codePage) {
    static std::map<int, ArchiveContent> cache;
    auto it = cache.find(codePage);
    if (it == cache.end())
        it = cache.emplace(codePage, datagen::generateFonts(codePage)).first;
    return it->second;
}

const GeneratedPicture* pictureNamed(const ArchiveContent& content, const std::string& name) {
    for (const GeneratedPicture& picture : content.pictures)
        if (picture.name == name)
            return &picture;
    return nullptr;
}

// One glyph: its skin's texels.
struct Glyph {
    const GeneratedPicture* picture = nullptr;
    SkinRect skin;

    const unsigned char* texel(int x, int y) const {
        return &picture->rgba[(static_cast<std::size_t>(skin.top + y) * picture->width + skin.left + x) * 4];
    }
    int alpha(int x, int y) const { return texel(x, y)[3]; }
    bool rowHasInk(int y) const {
        for (int x = 0; x < skin.width; ++x)
            if (alpha(x, y) > 0)
                return true;
        return false;
    }
    bool hasInk() const { return inkTop() >= 0; }
    int inkTop() const {
        for (int y = 0; y < skin.height; ++y)
            if (rowHasInk(y))
                return y;
        return -1;
    }
    int inkBottom() const {  // one past the last row with ink
        for (int y = skin.height; y > 0; --y)
            if (rowHasInk(y - 1))
                return y;
        return -1;
    }
    std::vector<unsigned char> texels() const {
        std::vector<unsigned char> out;
        for (int y = 0; y < skin.height; ++y)
            out.insert(out.end(), texel(0, y), texel(0, y) + skin.width * 4);
        return out;
    }
};

// The pages "gfx/font/<code page>/<font>-1.tga", "-2" ... of one font, their
// skins read as the fonts read them: in page order from the first position on.
struct FontPages {
    std::vector<const GeneratedPicture*> pages;
    std::vector<Glyph> glyphs;
    int firstPosition = 0;

    FontPages(const ArchiveContent& content, int codePage, const std::string& font, int first)
        : firstPosition(first) {
        for (int n = 1;; ++n) {
            const GeneratedPicture* page = pictureNamed(
                content, "gfx/font/" + std::to_string(codePage) + "/" + font + "-" + std::to_string(n) + ".tga");
            if (page == nullptr)
                break;
            pages.push_back(page);
            for (const SkinRect& skin : page->skins)
                glyphs.push_back({page, skin});
        }
    }
    Glyph at(int position) const { return glyphs.at(position - firstPosition); }
};

struct FontCase {
    const char* font;
    int uppercaseLine;
    int lowercaseLine;
};

// The four fonts with all 256 positions, with their capital and small-letter lines.
const FontCase kTextFonts[] = {
    {"font-small", 2, 4},
    {"font-small-outline", 3, 5},
    {"font-medium", 4, 9},
    {"font-large", 9, 19},
};
const int kCodePages[] = {1250, 1251, 1252};

TEST(GenerateFonts, PagesHoldEveryCodePagePositionInOrder) {
    struct Case {
        const char* font;
        int firstPosition;
        int skins;
    };
    const Case cases[] = {
        {"font-tiny", 33, 94},  // '!' to '~'
        {"font-small", 0, 256},
        {"font-small-outline", 0, 256},
        {"font-medium", 0, 256},
        {"font-large", 0, 256},
    };
    for (int codePage : kCodePages) {
        const ArchiveContent& content = fontsOf(codePage);
        std::size_t pageCount = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(codePage) + " " + c.font);
            const FontPages font(content, codePage, c.font, c.firstPosition);
            ASSERT_FALSE(font.pages.empty());
            pageCount += font.pages.size();
            EXPECT_EQ(static_cast<int>(font.glyphs.size()), c.skins);
            EXPECT_TRUE(font.at('A').hasInk());
            EXPECT_TRUE(font.at('~').hasInk());
            if (c.firstPosition == 0) {
                EXPECT_FALSE(font.at(32).hasInk());  // the space position is skipped
            }
        }
        // Nothing else: no extra pages (positions past 255 have no code point).
        EXPECT_EQ(content.pictures.size(), pageCount);
        EXPECT_TRUE(content.files.empty());
    }
}

TEST(GenerateFonts, PositionsFollowTheCodePageTable) {
    struct Case {
        int position;
        int codePageA;
        int codePageB;
        bool bSameLetter;
    };
    const Case cases[] = {
        {'A', 1250, 1252, true},
        {'A', 1251, 1252, true},
        {0xE1, 1250, 1252, true},   // a with acute in both
        {0xE1, 1251, 1252, false},  // Cyrillic be against a with acute
        {0xC0, 1251, 1252, false},  // Cyrillic A against A with grave
        {0x8C, 1250, 1252, false},  // S with acute against OE
        {0xA5, 1250, 1252, false},  // A with ogonek against yen
        {0x9C, 1250, 1252, false},  // s with acute against oe
        {0x96, 1250, 1251, true},   // en dash in both
    };
    for (const FontCase& f : kTextFonts) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.font) + " position " + std::to_string(c.position));
            const Glyph& a = FontPages(fontsOf(c.codePageA), c.codePageA, f.font, 0).at(c.position);
            const Glyph& b = FontPages(fontsOf(c.codePageB), c.codePageB, f.font, 0).at(c.position);
            ASSERT_TRUE(a.hasInk());
            ASSERT_TRUE(b.hasInk());
            EXPECT_EQ(a.texels() == b.texels(), c.bSameLetter);
        }
    }
}

TEST(GenerateFonts, GlyphsSitOnTheFontsLines) {
    for (int codePage : kCodePages) {
        for (const FontCase& f : kTextFonts) {
            SCOPED_TRACE(std::to_string(codePage) + " " + f.font);
            const FontPages font(fontsOf(codePage), codePage, f.font, 0);
            for (int capital : {'E', 'H', 'T'})
                EXPECT_EQ(font.at(capital).inkTop(), f.uppercaseLine);
            for (int small : {'v', 'x', 'z'})
                EXPECT_EQ(font.at(small).inkTop(), f.lowercaseLine);
            // 'A' gives the baseline: its glyph ends where the capitals do.
            const int baseline = font.at('H').inkBottom();
            EXPECT_EQ(font.at('A').skin.height, baseline);
            EXPECT_EQ(font.at('A').inkBottom(), baseline);
            // Descenders hang below it; no glyph starts above the line's top.
            EXPECT_GT(font.at('g').inkBottom(), baseline);
            for (int position = 0; position < 256; ++position)
                EXPECT_GE(font.at(position).skin.height, 1);
            // Accented capitals (A with acute, Cyrillic short I) keep their
            // accent inside the line, above the capitals.
            const Glyph& accented = font.at(codePage == 1251 ? 0xC9 : 0xC1);
            EXPECT_GE(accented.inkTop(), 0);
            EXPECT_LT(accented.inkTop(), f.uppercaseLine - 1);
        }
    }
}

TEST(GenerateFonts, OutlinedFontHasADarkRimAroundWhiteLetters) {
    const FontPages outlined(fontsOf(1252), 1252, "font-small-outline", 0);
    const FontPages plain(fontsOf(1252), 1252, "font-small", 0);
    const Glyph& rimmed = outlined.at('H');
    const Glyph& flat = plain.at('H');
    // Top row of the H's stem: the rim, then the white fill below it.
    int stem = -1;
    for (int x = 0; x < rimmed.skin.width && stem < 0; ++x)
        if (rimmed.alpha(x, 4) == 255 && rimmed.texel(x, 4)[0] == 255)
            stem = x;
    ASSERT_GE(stem, 0);
    EXPECT_EQ(rimmed.alpha(stem, 3), 255);
    EXPECT_LT(rimmed.texel(stem, 3)[0], 64);
    // The plain font is white wherever it has ink.
    for (int y = 0; y < flat.skin.height; ++y)
        for (int x = 0; x < flat.skin.width; ++x)
            if (flat.alpha(x, y) > 0) {
                EXPECT_EQ(flat.texel(x, y)[0], 255);
            }
}

TEST(GenerateFonts, AccentGlyphsComposeOneTexelAboveTheirLetters) {
    // Accents that the fonts place by default: the accent's last row is its
    // glyph's last row, so with the default offset a free row parts it from
    // the letter below (whose top lies on the font's line).
    struct Case {
        int codePage;
        int position;  // of the accent's code point
    };
    const Case stacked[] = {
        {1252, 0x60},  // grave
        {1252, 0xB4},  // acute
        {1252, 0x88},  // circumflex U+02C6
        {1252, 0x98},  // small tilde U+02DC
        {1252, 0xA8},  // diaeresis
        {1252, 0xB0},  // ring (degree sign)
        {1250, 0xB4},  // acute
        {1250, 0xFF},  // dot above U+02D9
    };
    // Accents placed at the top of the line (offset 0): they hang below the baseline.
    const Case hanging[] = {
        {1252, 0xB8},  // cedilla
        {1250, 0xB2},  // ogonek U+02DB
    };
    for (const FontCase& f : kTextFonts) {
        for (const Case& c : stacked) {
            SCOPED_TRACE(std::string(f.font) + " " + std::to_string(c.codePage) + " " + std::to_string(c.position));
            const Glyph& accent = FontPages(fontsOf(c.codePage), c.codePage, f.font, 0).at(c.position);
            ASSERT_TRUE(accent.hasInk());
            EXPECT_EQ(accent.inkBottom(), accent.skin.height);
        }
        for (const Case& c : hanging) {
            SCOPED_TRACE(std::string(f.font) + " " + std::to_string(c.codePage) + " " + std::to_string(c.position));
            const FontPages font(fontsOf(c.codePage), c.codePage, f.font, 0);
            const Glyph& accent = font.at(c.position);
            ASSERT_TRUE(accent.hasInk());
            EXPECT_GT(accent.inkBottom(), font.at('A').skin.height);
        }
        // Position 127 is a dotless i: an i without the dot above the small letters.
        for (int codePage : kCodePages) {
            const FontPages font(fontsOf(codePage), codePage, f.font, 0);
            EXPECT_EQ(font.at(127).inkTop(), f.lowercaseLine);
            EXPECT_LT(font.at('i').inkTop(), f.lowercaseLine);
        }
    }
}

TEST(GenerateFonts, IconGlyphsStandForTheControlCodes) {
    for (int codePage : kCodePages) {
        for (const FontCase& f : kTextFonts) {
            SCOPED_TRACE(std::to_string(codePage) + " " + f.font);
            const FontPages font(fontsOf(codePage), codePage, f.font, 0);
            const int baseline = font.at('A').skin.height;
            std::vector<std::vector<unsigned char>> seen;
            for (int code = 0x01; code <= 0x10; ++code) {
                SCOPED_TRACE(code);
                const Glyph& icon = font.at(code);
                ASSERT_TRUE(icon.hasInk());
                EXPECT_GE(icon.inkTop(), f.uppercaseLine - 1);
                EXPECT_LE(icon.inkBottom(), baseline + 1);
                EXPECT_EQ(std::count(seen.begin(), seen.end(), icon.texels()), 0);
                seen.push_back(icon.texels());
            }
            EXPECT_TRUE(font.at(0x1E).hasInk());
            for (int code : {0x00, 0x11, 0x1D, 0x1F})
                EXPECT_FALSE(font.at(code).hasInk());
        }
    }
}

TEST(GenerateFonts, NoBreakSpaceIsABlankGlyphOfItsOwn) {
    for (int codePage : kCodePages) {
        for (const FontCase& f : kTextFonts) {
            SCOPED_TRACE(std::to_string(codePage) + " " + f.font);
            const Glyph nbsp = FontPages(fontsOf(codePage), codePage, f.font, 0).at(0xA0);
            EXPECT_FALSE(nbsp.hasInk());
            EXPECT_GE(nbsp.skin.width, 2);
        }
    }
}

TEST(GenerateFonts, TinyFontSymbolPagesStayWithinTheirLimits) {
    const ArchiveContent& content = fontsOf(0);
    ASSERT_EQ(content.pictures.size(), 2u);
    EXPECT_TRUE(content.files.empty());
    const GeneratedPicture* gui = pictureNamed(content, "gfx/font/font-tiny-GUIsymbols.tga");
    const GeneratedPicture* editor = pictureNamed(content, "gfx/font/font-tiny-editorsymbols.tga");
    ASSERT_NE(gui, nullptr);
    ASSERT_NE(editor, nullptr);
    // From code 0: at most 33 skins, the 34th would fall on the text page's '!'.
    EXPECT_GE(gui->skins.size(), 31u);
    EXPECT_LE(gui->skins.size(), 33u);
    for (int code : {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
                     0x10, 0x1E}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE((Glyph{gui, gui->skins[code]}.hasInk()));
    }
    // From code 128: at most 128 skins.
    EXPECT_GE(editor->skins.size(), 1u);
    EXPECT_LE(editor->skins.size(), 128u);
    for (const SkinRect& skin : editor->skins)
        EXPECT_TRUE((Glyph{editor, skin}.hasInk()));
    // The tiny text page ends before the positions the editor symbols take.
    for (int codePage : kCodePages)
        EXPECT_LE(FontPages(fontsOf(codePage), codePage, "font-tiny", 33).glyphs.size(), 95u);
}

TEST(GenerateFonts, PagesFitTheTextureRules) {
    for (int codePage : {0, 1250, 1251, 1252}) {
        for (const GeneratedPicture& picture : fontsOf(codePage).pictures) {
            SCOPED_TRACE(picture.name);
            EXPECT_GT(picture.width, 0);
            EXPECT_GT(picture.height, 0);
            EXPECT_LE(picture.width, 256);
            EXPECT_LE(picture.height, 256);
            ASSERT_EQ(picture.rgba.size(), static_cast<std::size_t>(picture.width) * picture.height * 4);
            for (std::size_t i = 0; i < picture.skins.size(); ++i) {
                const SkinRect& a = picture.skins[i];
                EXPECT_GE(a.left, 0);
                EXPECT_GE(a.top, 0);
                EXPECT_GE(a.width, 1);
                EXPECT_GE(a.height, 1);
                EXPECT_LE(a.left + a.width, picture.width);
                EXPECT_LE(a.top + a.height, picture.height);
                for (std::size_t j = 0; j < i; ++j) {
                    const SkinRect& b = picture.skins[j];
                    const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                                       a.top + a.height <= b.top || b.top + b.height <= a.top;
                    EXPECT_TRUE(apart) << "skins " << j << " and " << i << " overlap";
                }
            }
        }
    }
}

TEST(GenerateFonts, SameCodePageGivesTheSameBytes) {
    for (int codePage : {0, 1251}) {
        const ArchiveContent& first = fontsOf(codePage);
        const ArchiveContent again = datagen::generateFonts(codePage);
        ASSERT_EQ(again.pictures.size(), first.pictures.size());
        for (std::size_t i = 0; i < first.pictures.size(); ++i) {
            SCOPED_TRACE(first.pictures[i].name);
            EXPECT_EQ(again.pictures[i].name, first.pictures[i].name);
            EXPECT_EQ(again.pictures[i].rgba, first.pictures[i].rgba);
            ASSERT_EQ(again.pictures[i].skins.size(), first.pictures[i].skins.size());
            for (std::size_t s = 0; s < first.pictures[i].skins.size(); ++s) {
                EXPECT_EQ(again.pictures[i].skins[s].left, first.pictures[i].skins[s].left);
                EXPECT_EQ(again.pictures[i].skins[s].top, first.pictures[i].skins[s].top);
                EXPECT_EQ(again.pictures[i].skins[s].width, first.pictures[i].skins[s].width);
                EXPECT_EQ(again.pictures[i].skins[s].height, first.pictures[i].skins[s].height);
            }
        }
    }
}

TEST(GenerateFonts, CodePagesWithoutPagesGiveNothing) {
    for (int codePage : {1253, 1255, 437, -1}) {
        const ArchiveContent content = datagen::generateFonts(codePage);
        EXPECT_TRUE(content.pictures.empty());
        EXPECT_TRUE(content.files.empty());
    }
}

}  // namespace
