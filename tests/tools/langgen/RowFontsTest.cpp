// The translated rows in the data set's fonts: every character of a row has
// a glyph (its own or composed) in the four text fonts of its code page, and
// the texts that built screens show fit the room those screens give them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/Loader.h"
#include "app/ResourceManifest.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/CodePageTables.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "fx/TextLine.h"
#include "fx/TextParagraph.h"
#include "game/screens/UnlockablePanel.h"
#include "platform/WideText.h"
#include "menu/ContextAdvancedGraphics.h"
#include "menu/ContextControls.h"
#include "menu/ContextGameplayOptions.h"
#include "menu/ContextGraphicsOptions.h"
#include "menu/ContextHallOfFameOptions.h"
#include "menu/ContextJoystickSettings.h"
#include "menu/ContextKeyboardSettings.h"
#include "menu/ContextManager.h"
#include "menu/ContextMouseSettings.h"
#include "menu/ContextNetworkConfig.h"
#include "menu/ContextOptions.h"
#include "menu/ContextSoundOptions.h"
#include "menu/ContextTouchscreenSettings.h"
#include "menu/MenuItem.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/MenuFrameRig.h"
#include "support/PngFile.h"
#include "tools/langgen/RowProfile.h"
#include "tools/langgen/RowWidthRules.h"

namespace {

const std::string FONTS_APP_DIR = OQA_APP_DIR;

struct FontsGlobal : Global {
    FontsGlobal() { GLOBAL = this; }
    ~FontsGlobal() override { GLOBAL = nullptr; }
    void createMainMenu() override {}

protected:
    ContextManager* createContextManager() override { return nullptr; }
};

// The data set's five fonts built for a language row, as the loader builds them.
struct RowFonts {
    GraphicsScene scene;
    ResourceManager resources;
    std::unique_ptr<OqaInput> input;
    Language language;
    FontsGlobal global;

    explicit RowFonts(int row) {
        scene.files.useWad(utf8ToWide(FONTS_APP_DIR + "/QV5demo.dat"));
        scene.files.bBypassWad = false;
        OQA->pResourceManager = &resources;
        input = std::make_unique<OqaInput>();
        OQA->pInput = input.get();
        // The fonts read the code page and composition of the current row.
        OQA->pLanguage = &language;
        language.setLanguage(row);
        global.rootContainer = new OqaBase();
        std::wstring codePage = language.getText(3);
        for (const ResourceManifest::Step& s : ResourceManifest::steps()) {
            if (s.kind == ResourceManifest::FONT_PAGES) {
                const ResourceManifest::FontPages& pages = ResourceManifest::fontPages()[s.row];
                Loader::fontRes(pages.resourceBase, L"", pages.fontName, codePage);
            } else if (s.kind == ResourceManifest::SYMBOL_PICTURE) {
                const ResourceManifest::SymbolPicture& picture = ResourceManifest::symbolPictures()[s.row];
                global.registerResource(picture.name, new Texture(picture.file, 10));
            } else if (s.kind == ResourceManifest::FONT) {
                Loader::buildFont(s.row);
            }
        }
    }
    ~RowFonts() {
        delete global.rootContainer;
        global.rootContainer = nullptr;
        OQA->pLanguage = nullptr;
        OQA->pInput = nullptr;
        input.reset();
        OQA->pResourceManager = nullptr;
    }
    RowFonts(const RowFonts&) = delete;
    RowFonts& operator=(const RowFonts&) = delete;

    // The four fonts that draw running text.
    std::vector<std::pair<const char*, FontQuad*>> textFonts() const {
        return {{"fontSmall", global.fontSmall},
                {"fontSmallOutline", global.fontSmallOutline},
                {"fontMedium", global.fontMedium},
                {"fontLarge", global.fontLarge}};
    }
};

std::string hexOf(uint32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", c);
    return buffer;
}

bool hasGlyph(const FontQuad& font, uint32_t c) {
    const FontSymbol* symbol = font.findSymbol(c);
    return symbol && symbol->pBaseQuad;
}

bool isIconCode(wchar_t c) { return c >= 0x01 && c <= 0x10; }

// The characters a built row shows: every text's but spaces, highlight
// marks and line bars.
std::set<uint32_t> rowCharacters(const RowFonts& fonts, int row) {
    std::set<uint32_t> characters;
    for (int id = 0; id < Language::STRING_COUNT; ++id)
        for (wchar_t c : *fonts.language.texts[row][id])
            if (c != L' ' && c != 0x1E && c != L'|') characters.insert(static_cast<uint32_t>(c));
    return characters;
}

// Icon codes among the characters have their glyph in the tiny font.
void expectIconGlyphs(const RowFonts& fonts, const std::set<uint32_t>& characters) {
    for (uint32_t c : characters)
        if (isIconCode(static_cast<wchar_t>(c))) {
            EXPECT_TRUE(hasGlyph(*fonts.global.fontTiny, c)) << "icon " << hexOf(c);
        }
}

// Every character in each text font, and the icons in the tiny font.
void expectEveryGlyph(const RowFonts& fonts, const std::set<uint32_t>& characters) {
    for (const auto& [name, font] : fonts.textFonts())
        for (uint32_t c : characters) EXPECT_TRUE(hasGlyph(*font, c)) << name << " has no glyph for " << hexOf(c);
    expectIconGlyphs(fonts, characters);
}

}  // namespace

TEST(RowGlyphs, FrenchAccentsAreComposedAndItsSymbolsComeFromThePages) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    ASSERT_TRUE(std::filesystem::exists(FONTS_APP_DIR + "/QV5demo.dat"));
    RowFonts fonts(1);
    ASSERT_EQ(fonts.language.getText(3), L"1252");
    ASSERT_EQ(fonts.language.getText(5), L"Yes");
    const std::wstring composed = L"\u00E0\u00E2\u00E7\u00E8\u00E9\u00EA\u00EB\u00EE\u00EF\u00F4\u00F9\u00FB"
                                  L"\u00C0\u00C7\u00C9\u00CA\u00CE\u00DB";
    const std::wstring own = L"\u0153\u00E6\u00AB\u00BB\u00B0\u00B2\u00A7\u00A9\u2013\u00A0";
    for (const auto& [name, font] : fonts.textFonts()) {
        ASSERT_NE(font, nullptr) << name;
        for (wchar_t c : composed) {
            const FontSymbol* symbol = font->findSymbol(c);
            ASSERT_TRUE(symbol && symbol->pBaseQuad) << name << " " << hexOf(c);
            EXPECT_NE(symbol->pAccentQuad, nullptr) << name << " " << hexOf(c) << " is not composed";
        }
        for (wchar_t c : own) {
            const FontSymbol* symbol = font->findSymbol(c);
            ASSERT_TRUE(symbol && symbol->pBaseQuad) << name << " " << hexOf(c);
            EXPECT_EQ(symbol->pAccentQuad, nullptr) << name << " " << hexOf(c) << " is composed";
        }
    }
}

// Every character the built French row holds and every one its profile
// allows, in each text font; icons from the tiny font's symbol page too.
TEST(RowGlyphs, NothingOfTheFrenchRowLacksAGlyph) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    RowFonts fonts(1);
    std::set<uint32_t> characters = rowCharacters(fonts, 1);
    for (const langgen::AllowedCharacter& a : langgen::frenchRowProfile().characters)
        characters.insert(static_cast<uint32_t>(a.character));
    // ASCII, the row's own characters and its icons.
    EXPECT_GT(characters.size(), 120u);
    expectEveryGlyph(fonts, characters);
}

// Italian: every accented letter composed from its base letter and accent
// (i on the dotless i at 127), the capital U with grave as wide as U, and the
// copyright sign from the pages; nothing of the row lacks a glyph.
TEST(RowGlyphs, ItalianAccentsAreComposedAndNothingLacksAGlyph) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    RowFonts fonts(3);
    ASSERT_EQ(fonts.language.getText(3), L"1252");
    ASSERT_EQ(fonts.language.getText(5), L"Yes");
    struct Composed {
        wchar_t letter;
        wchar_t base;
        wchar_t accent;
    };
    const Composed composed[] = {
        {0x00E0, L'a', 0x0060}, {0x00E8, L'e', 0x0060}, {0x00E9, L'e', 0x00B4}, {0x00EC, 127, 0x0060},
        {0x00ED, 127, 0x00B4},  {0x00F2, L'o', 0x0060}, {0x00F9, L'u', 0x0060}, {0x00E3, L'a', 0x02DC},
        {0x00D9, L'U', 0x0060},
    };
    std::set<uint32_t> characters = rowCharacters(fonts, 3);
    EXPECT_GT(characters.size(), 80u);
    for (const auto& [name, font] : fonts.textFonts()) {
        ASSERT_NE(font, nullptr) << name;
        for (const Composed& c : composed) {
            const FontSymbol* symbol = font->findSymbol(c.letter);
            ASSERT_TRUE(symbol && symbol->pBaseQuad) << name << " " << hexOf(c.letter);
            EXPECT_EQ(symbol->pBaseQuad, font->findSymbol(c.base)->pBaseQuad) << name << " " << hexOf(c.letter);
            EXPECT_EQ(symbol->pAccentQuad, font->findSymbol(c.accent)->pBaseQuad) << name << " " << hexOf(c.letter);
        }
        const FontSymbol* copyright = font->findSymbol(0xA9);
        ASSERT_TRUE(copyright && copyright->pBaseQuad) << name;
        EXPECT_EQ(copyright->pAccentQuad, nullptr) << name;
        float plain = 0.0f, accented = 0.0f, height = 0.0f;
        font->measureMarkedText(L"PIU", &plain, &height);
        font->measureMarkedText(L"PI\u00D9", &accented, &height);
        EXPECT_EQ(accented, plain) << name;
        for (uint32_t c : characters) EXPECT_TRUE(hasGlyph(*font, c)) << name << " has no glyph for " << hexOf(c);
    }
    expectIconGlyphs(fonts, characters);
}

// Polish: code page 1250 without composition. The Windows table, not ISO
// 8859-2's, places the letters the two tables part on; the seventeen Polish
// letters come from the 1250 pages, each its own glyph, none composed, and
// drawn they carry marks their base letters lack; nothing of the row lacks a
// glyph, and no capital N with acute is in it.
TEST(RowGlyphs, PolishLettersComeFromThe1250Pages) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    ASSERT_TRUE(std::filesystem::exists(FONTS_APP_DIR + "/QV5demo.dat.1250"));
    RowFonts fonts(5);
    ASSERT_EQ(fonts.language.getText(3), L"1250");
    ASSERT_EQ(fonts.language.getText(5), L"No");
    const uint16_t* table = CodePageTables::find(L"1250");
    ASSERT_NE(table, nullptr);
    // (byte, code point): the Polish letters where 1250 has them, and what
    // 1250 holds where ISO 8859-2 has them.
    const std::pair<int, uint16_t> places[] = {
        {0x8C, 0x015A}, {0x9C, 0x015B}, {0x8F, 0x0179}, {0x9F, 0x017A}, {0xA5, 0x0104}, {0xB9, 0x0105},
        {0xA6, 0x00A6}, {0xB6, 0x00B6}, {0xAC, 0x00AC}, {0xBC, 0x013D}, {0xA1, 0x02C7}, {0xB1, 0x00B1},
    };
    for (const auto& [byte, codePoint] : places) EXPECT_EQ(table[byte], codePoint) << "byte " << byte;
    const std::wstring letters = L"\u00D3\u00F3\u0104\u0105\u0106\u0107\u0118\u0119\u0141\u0142\u0144\u015A\u015B"
                                 L"\u0179\u017A\u017B\u017C";
    const std::wstring bases = L"OoAaCcEeLlnSsZzZz";
    ASSERT_EQ(letters.size(), 17u);
    std::set<uint32_t> characters = rowCharacters(fonts, 5);
    EXPECT_EQ(characters.count(0x0143), 0u) << "the row holds a capital N with acute";
    for (const auto& [name, font] : fonts.textFonts()) {
        ASSERT_NE(font, nullptr) << name;
        std::set<const Quad*> own;
        for (size_t i = 0; i < letters.size(); ++i) {
            const FontSymbol* symbol = font->findSymbol(letters[i]);
            ASSERT_TRUE(symbol && symbol->pBaseQuad) << name << " " << hexOf(letters[i]);
            EXPECT_EQ(symbol->pAccentQuad, nullptr) << name << " " << hexOf(letters[i]) << " is composed";
            EXPECT_NE(symbol->pBaseQuad, font->findSymbol(bases[i])->pBaseQuad) << name << " " << hexOf(letters[i]);
            own.insert(symbol->pBaseQuad);
        }
        EXPECT_EQ(own.size(), 17u) << name;
        for (uint32_t c : characters) EXPECT_TRUE(hasGlyph(*font, c)) << name << " has no glyph for " << hexOf(c);
    }
    expectIconGlyphs(fonts, characters);
    // Drawn in the large font: the letters with their marks light more pixels
    // than their base letters, above the base letters' tops or beside them.
    const auto litPixels = [&fonts](const std::wstring& text, const char* file) {
        fonts.scene.beginFrame();
        fonts.global.fontLarge->drawText(0xFFFFFFFFu, FontQuad::CENTER_X | FontQuad::CENTER_Y, text, Vector(0.0f, 0.0f, 0.0f));
        const GraphicsScene::Snapshot frame = fonts.scene.snapshot();
        if (file) {
            EXPECT_TRUE(writePng(testOutputPath(file), frame.width, frame.height, frame.pixels));
        }
        int lit = 0;
        for (uint32_t pixel : frame.pixels) lit += (redOf(pixel) + greenOf(pixel) + blueOf(pixel) > 300) ? 1 : 0;
        return lit;
    };
    const int marked = litPixels(L"\u0104\u0105 \u015A\u015B \u0179\u017A", "polish-letters.png");
    const int plain = litPixels(L"Aa Ss Zz", nullptr);
    EXPECT_GT(plain, 100);
    EXPECT_GT(marked, plain + 30);
}

namespace {

enum class WidthFit { WRAPPED, FITTED, ONE_LINE };

// A display of texts: the IDs it shows, its font, how it lays them out and
// its room (the wrap width, the width it squeezes to, or its line's width).
struct WidthDisplay {
    const char* what;
    int first;
    int last;
    int step;
    FontQuad* Global::*font;
    WidthFit fit;
    float room;
};

const WidthDisplay WIDTH_DISPLAYS[] = {
    {"unlockable names on their panel", 748, 810, 2, &Global::fontMedium, WidthFit::FITTED, UnlockablePanel::NAME_WIDTH},
    {"unlockable hints", 749, 811, 2, &Global::fontSmall, WidthFit::WRAPPED, UnlockablePanel::HINT_WIDTH},
    {"medal names", 824, 836, 1, &Global::fontMedium, WidthFit::ONE_LINE, 800.0f},
    {"medal hints", 837, 849, 1, &Global::fontSmall, WidthFit::ONE_LINE, 800.0f},
    {"story intro's heading", 720, 720, 1, &Global::fontLarge, WidthFit::ONE_LINE, 800.0f},
    {"story intro's roll", 721, 736, 1, &Global::fontMedium, WidthFit::ONE_LINE, 800.0f},
    {"credits roll's heading", 850, 850, 1, &Global::fontLarge, WidthFit::ONE_LINE, 800.0f},
    {"credits roll", 851, 1063, 1, &Global::fontMedium, WidthFit::ONE_LINE, 800.0f},
    {"story subtitles", 1230, 1437, 1, &Global::fontLarge, WidthFit::WRAPPED, 720.0f},
    // The HUD's message lines wrap at the screen's width (English titles too).
    {"banners on the HUD's largest message line", 1438, 1516, 1, &Global::fontLarge, WidthFit::WRAPPED, 800.0f},
    {"speech bubbles", 1517, 1554, 1, &Global::fontSmall, WidthFit::WRAPPED, 266.0f},
    {"tips on the HUD's tip line", 1555, 1570, 1, &Global::fontSmall, WidthFit::WRAPPED, 400.0f},
};

float widthOf(const FontQuad& font, const std::wstring& text) {
    float width = 0.0f, height = 0.0f;
    font.measureMarkedText(text, &width, &height);
    return width;
}

// The pieces a layout measures: the lines between '|', or their words.
std::vector<std::wstring> measuredPieces(const std::wstring& text, bool words) {
    std::vector<std::wstring> out(1);
    for (wchar_t c : text) {
        if (c == L'|' || (words && c == L' ')) {
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

}  // namespace

namespace {

// Each text that these displays show, measured in its font from the row's
// fonts, against its room; a piece with a visible letter measures above 0,
// so that a measurement that fails cannot pass; the widest of each display
// is printed.
void expectRowTextsFitTheirRoom(int row) {
    RowFonts fonts(row);
    for (const WidthDisplay& d : WIDTH_DISPLAYS) {
        const FontQuad* font = fonts.global.*d.font;
        ASSERT_NE(font, nullptr) << d.what;
        const float limit = d.fit == WidthFit::FITTED ? d.room / FITTED_SQUEEZE : d.room;
        float widest = 0.0f;
        int widestId = -1;
        for (int id = d.first; id <= d.last; id += d.step) {
            for (const std::wstring& piece : measuredPieces(*fonts.language.texts[row][id], d.fit == WidthFit::WRAPPED)) {
                const float width = widthOf(*font, piece);
                if (width > widest) widest = width, widestId = id;
                EXPECT_LE(width, limit) << d.what << ": ID " << id << " \"" << wideToUtf8(piece) << "\"";
                if (std::any_of(piece.begin(), piece.end(), [](wchar_t c) { return c > L' '; })) {
                    EXPECT_GT(width, 0.0f) << d.what << ": ID " << id << " \"" << wideToUtf8(piece) << "\"";
                }
            }
        }
        std::printf("%s: widest %.0f of %.0f (ID %d)\n", d.what, widest, limit, widestId);
    }
}

}  // namespace

TEST(RowWidths, FrenchTextsFitTheirRoom) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowTextsFitTheirRoom(1);
}

TEST(RowWidths, ItalianTextsFitTheirRoom) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowTextsFitTheirRoom(3);
}

TEST(RowWidths, PolishTextsFitTheirRoom) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowTextsFitTheirRoom(5);
}

namespace {

void collectMenuItems(BasicLink* parent, std::vector<MenuItem*>& items) {
    for (BasicLink* link = parent->firstChild; link; link = link->next) {
        if (auto* item = dynamic_cast<MenuItem*>(link)) items.push_back(item);
        collectMenuItems(link, items);
    }
}

// The option and settings screens built in the row: a caption inside its
// button shrinks to 0.7 of its width at most, one beside it stays on the
// 800-wide screen, and so does every tooltip.
void expectRowCaptionsFitTheirButtonsAndTheScreen(int row) {
    MenuFrameRig rig;
    rig.language.setLanguage(row);
    struct Screen {
        const char* name;
        Context* (*make)();
    };
    const Screen screens[] = {
        {"options", [] { return static_cast<Context*>(new ContextOptions()); }},
        {"gameplay", [] { return static_cast<Context*>(new ContextGameplayOptions()); }},
        {"graphics", [] { return static_cast<Context*>(new ContextGraphicsOptions()); }},
        {"advanced graphics", [] { return static_cast<Context*>(new ContextAdvancedGraphics()); }},
        {"sound", [] { return static_cast<Context*>(new ContextSoundOptions()); }},
        {"controls", [] { return static_cast<Context*>(new ContextControls()); }},
        {"keyboard", [] { return static_cast<Context*>(new ContextKeyboardSettings()); }},
        {"mouse", [] { return static_cast<Context*>(new ContextMouseSettings()); }},
        {"joystick", [] { return static_cast<Context*>(new ContextJoystickSettings()); }},
        {"touchscreen", [] { return static_cast<Context*>(new ContextTouchscreenSettings()); }},
        {"hall of fame options", [] { return static_cast<Context*>(new ContextHallOfFameOptions()); }},
        {"network options", [] { return static_cast<Context*>(new ContextNetworkConfig()); }},
    };
    int inside = 0, beside = 0;
    for (const Screen& screen : screens) {
        rig.stack = std::make_unique<ContextManager>();
        rig.global->pContextManager = rig.stack.get();
        rig.stack->push(screen.make());
        rig.frames(1, 0.0f, 0.0f);
        ASSERT_NE(rig.stack->getActive(), nullptr) << screen.name;
        std::vector<MenuItem*> items;
        collectMenuItems(rig.stack->getActive(), items);
        for (MenuItem* item : items) {
            const std::string caption = wideToUtf8(item->caption);
            if (!item->caption.empty() && item->pFont) {
                // Drawn at the item's scale.
                const float width = widthOf(*item->pFont, item->caption) * item->scale.x;
                const float half = item->getFrameWidth() / 2 + 5.0f;
                switch (item->captionLocation) {
                    case MenuItem::CAPTION_INSIDE:
                        ++inside;
                        EXPECT_GE(item->getFitScale(item->caption), FITTED_SQUEEZE) << screen.name << ": " << caption;
                        break;
                    case MenuItem::CAPTION_LEFT:
                        ++beside;
                        EXPECT_GE(item->local2world(Vector(-half, 0.0f, 0.0f)).x - width, -400.0f)
                            << screen.name << ": " << caption;
                        break;
                    case MenuItem::CAPTION_RIGHT:
                        ++beside;
                        EXPECT_LE(item->local2world(Vector(half, 0.0f, 0.0f)).x + width, 400.0f)
                            << screen.name << ": " << caption;
                        break;
                    default: break;
                }
            }
            if (!item->tooltip.empty()) {
                EXPECT_LE(widthOf(*rig.global->fontSmall, item->tooltip), 800.0f)
                    << screen.name << ": tooltip " << wideToUtf8(item->tooltip);
            }
        }
    }
    std::printf("%d captions inside buttons, %d beside them\n", inside, beside);
    EXPECT_GT(inside + beside, 40);
    rig.global->pContextManager = nullptr;
}

}  // namespace

TEST(RowMenuWidths, FrenchCaptionsFitTheirButtonsAndTheScreen) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowCaptionsFitTheirButtonsAndTheScreen(1);
}

TEST(RowMenuWidths, ItalianCaptionsFitTheirButtonsAndTheScreen) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowCaptionsFitTheirButtonsAndTheScreen(3);
}

// The Spanish row: its accented letters composed under "1252", "\u00D1" as N
// with the small tilde above it at the width of N, and its marks and symbols
// drawn from the pages.
TEST(RowGlyphs, SpanishAccentsAreComposedAndItsSymbolsComeFromThePages) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    ASSERT_TRUE(std::filesystem::exists(FONTS_APP_DIR + "/QV5demo.dat"));
    RowFonts fonts(4);
    ASSERT_EQ(fonts.language.getText(3), L"1252");
    ASSERT_EQ(fonts.language.getText(5), L"Yes");
    const std::wstring composed = L"\u00E1\u00E9\u00ED\u00F3\u00FA\u00F1\u00FC\u00C1\u00D3\u00DA\u00CD\u00D1\u00C7";
    const std::wstring own = L"\u00A1\u00BF\u00BA\u00A9\u00A0";
    for (const auto& [name, font] : fonts.textFonts()) {
        ASSERT_NE(font, nullptr) << name;
        for (wchar_t c : composed) {
            const FontSymbol* symbol = font->findSymbol(c);
            ASSERT_TRUE(symbol && symbol->pBaseQuad) << name << " " << hexOf(c);
            EXPECT_NE(symbol->pAccentQuad, nullptr) << name << " " << hexOf(c) << " is not composed";
        }
        for (wchar_t c : own) {
            const FontSymbol* symbol = font->findSymbol(c);
            ASSERT_TRUE(symbol && symbol->pBaseQuad) << name << " " << hexOf(c);
            EXPECT_EQ(symbol->pAccentQuad, nullptr) << name << " " << hexOf(c) << " is composed";
        }
        const FontSymbol* enye = font->findSymbol(0xD1);
        const FontSymbol* n = font->findSymbol(L'N');
        const FontSymbol* tilde = font->findSymbol(0x02DC);
        ASSERT_TRUE(enye && n && tilde) << name;
        EXPECT_EQ(enye->pBaseQuad, n->pBaseQuad) << name;
        EXPECT_EQ(enye->pAccentQuad, tilde->pBaseQuad) << name;
        EXPECT_EQ(widthOf(*font, L"\u00D1"), widthOf(*font, L"N")) << name;
    }
}

TEST(RowGlyphs, NothingOfTheSpanishRowLacksAGlyph) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    RowFonts fonts(4);
    std::set<uint32_t> characters = rowCharacters(fonts, 4);
    for (const langgen::AllowedCharacter& a : langgen::spanishRowProfile().characters)
        characters.insert(static_cast<uint32_t>(a.character));
    EXPECT_GT(characters.size(), 100u);
    expectEveryGlyph(fonts, characters);
    // A paragraph narrower than any word keeps "Bosnia y" on one line.
    const std::wstring bosnia = *fonts.language.texts[4][229];
    ASSERT_NE(bosnia.find(L"Bosnia\u00A0y"), std::wstring::npos);
    TextParagraph paragraph(bosnia, fonts.global.fontSmall, 1.0f, -1);
    ASSERT_EQ(paragraph.getLineCount(), 2);
    std::wstring first;
    for (int i = 0; i < paragraph.getLine(0)->getPieceCount(); ++i) first += paragraph.getLine(0)->getPiece(i)->text;
    EXPECT_EQ(first, L"Bosnia\u00A0y");
}

// The Spanish texts of the same displays against the same room; the
// longest medal name and the longest option hint on the 800-wide screen.
TEST(RowWidths, SpanishTextsFitTheirRoom) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowTextsFitTheirRoom(4);
    RowFonts fonts(4);
    EXPECT_LE(widthOf(*fonts.global.fontMedium, *fonts.language.texts[4][835]), 800.0f);
    EXPECT_LE(widthOf(*fonts.global.fontSmall, *fonts.language.texts[4][501]), 800.0f);
}

TEST(RowMenuWidths, SpanishCaptionsFitTheirButtonsAndTheScreen) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowCaptionsFitTheirButtonsAndTheScreen(4);
}

// German: the umlauts and the accents of kept names composed under "1252",
// the sharp s and the copyright sign from the pages.
TEST(RowGlyphs, GermanUmlautsAreComposedAndItsSymbolsComeFromThePages) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    RowFonts fonts(2);
    ASSERT_EQ(fonts.language.getText(3), L"1252");
    ASSERT_EQ(fonts.language.getText(5), L"Yes");
    const std::wstring composed = L"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00E1\u00E9\u00E3\u00ED";
    const std::wstring own = L"\u00DF\u00A9";
    for (const auto& [name, font] : fonts.textFonts()) {
        ASSERT_NE(font, nullptr) << name;
        for (wchar_t c : composed) {
            const FontSymbol* symbol = font->findSymbol(c);
            ASSERT_TRUE(symbol && symbol->pBaseQuad) << name << " " << hexOf(c);
            EXPECT_NE(symbol->pAccentQuad, nullptr) << name << " " << hexOf(c) << " is not composed";
        }
        for (wchar_t c : own) {
            const FontSymbol* symbol = font->findSymbol(c);
            ASSERT_TRUE(symbol && symbol->pBaseQuad) << name << " " << hexOf(c);
            EXPECT_EQ(symbol->pAccentQuad, nullptr) << name << " " << hexOf(c) << " is composed";
        }
    }
}

// Every character the built German row holds and every one its profile
// allows, in each text font; icons from the tiny font's symbol page too.
TEST(RowGlyphs, NothingOfTheGermanRowLacksAGlyph) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    RowFonts fonts(2);
    std::set<uint32_t> characters = rowCharacters(fonts, 2);
    for (const langgen::AllowedCharacter& a : langgen::germanRowProfile().characters)
        characters.insert(static_cast<uint32_t>(a.character));
    EXPECT_TRUE(characters.count(0xDF) && characters.count(0xDC) && characters.count(0xE9));
    expectEveryGlyph(fonts, characters);
}

// The same displays with the German texts from the German fonts.
TEST(RowWidths, GermanTextsFitTheirRoom) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowTextsFitTheirRoom(2);
}

TEST(RowMenuWidths, GermanCaptionsFitTheirButtonsAndTheScreen) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowCaptionsFitTheirButtonsAndTheScreen(2);
}

TEST(RowMenuWidths, PolishCaptionsFitTheirButtonsAndTheScreen) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    // The fonts of the row's code page, as after the restart that takes it.
    ScopedFontLanguage polish(L"1250", L"No");
    expectRowCaptionsFitTheirButtonsAndTheScreen(5);
}

namespace {

// The Russian row's alphabet: the capitals but Shcha and the hard sign, the
// small letters, and the copyright sign.
std::wstring russianAlphabet() {
    std::wstring letters;
    for (wchar_t c = 0x410; c <= 0x44F; ++c)
        if (c != 0x429 && c != 0x42A) letters += c;
    return letters + L"\u00A9";
}

}  // namespace

// Russian: under "1251" with composition off every letter of the row and the
// copyright sign are glyphs of the 1251 pages, never composed, and the pages
// are the 1251 archive's (the Western pages would draw Cyrillic blank).
TEST(RowGlyphs, RussianLettersComeFromThe1251Pages) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    RowFonts fonts(7);
    ASSERT_EQ(fonts.language.getText(3), L"1251");
    ASSERT_EQ(fonts.language.getText(5), L"No");
    std::set<uint32_t> characters = rowCharacters(fonts, 7);
    for (wchar_t c : russianAlphabet()) characters.insert(static_cast<uint32_t>(c));
    EXPECT_EQ(characters.count(0x429), 0u);  // a capital Shcha appears nowhere
    for (const ResourceManifest::FontPages& pages : ResourceManifest::fontPages()) {
        auto* first = static_cast<Texture*>(fonts.resources.find(std::wstring(pages.resourceBase) + L"1", false));
        ASSERT_NE(first, nullptr) << wideToUtf8(pages.resourceBase);
        EXPECT_NE(first->fileName.find(L"gfx/font/1251/"), std::wstring::npos) << wideToUtf8(first->fileName);
    }
    for (const auto& [name, font] : fonts.textFonts()) {
        ASSERT_NE(font, nullptr) << name;
        for (uint32_t c : characters) {
            if (isIconCode(static_cast<wchar_t>(c))) continue;
            const FontSymbol* symbol = font->findSymbol(c);
            ASSERT_TRUE(symbol && symbol->pBaseQuad) << name << " has no glyph for " << hexOf(c);
            if (c >= 0x410 || c == 0xA9) {
                EXPECT_EQ(symbol->pAccentQuad, nullptr) << name << " " << hexOf(c) << " is composed";
            }
        }
    }
    expectIconGlyphs(fonts, characters);
}

// Each letter of the alphabet drawn alone lights pixels in each of the four
// fonts; the whole alphabet in the four fonts is kept as a frame for review.
TEST(RowGlyphs, NoRussianLetterIsBlank) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    RowFonts fonts(7);
    const std::wstring letters = russianAlphabet();
    for (const auto& [name, font] : fonts.textFonts()) {
        for (wchar_t c : letters) {
            fonts.scene.beginFrame();
            font->drawText(0xFFFFFFFFu, 0, std::wstring(1, c), Vector(0.0f, 0.0f, 0.0f));
            const GraphicsScene::Snapshot shot = fonts.scene.snapshot();
            int lit = 0;
            for (uint32_t pixel : shot.pixels) lit += (pixel & 0x00FFFFFFu) != 0;
            EXPECT_GT(lit, 4) << name << " draws " << hexOf(c) << " blank";
        }
    }
    for (const auto& [name, font] : fonts.textFonts()) {
        fonts.scene.beginFrame();
        for (size_t i = 0; i < letters.size(); i += 16)
            font->drawText(0xFFFFFFFFu, 0, letters.substr(i, 16), Vector(-390.0f, 200.0f - 6.0f * static_cast<float>(i), 0.0f));
        EXPECT_TRUE(writeFramePng(testOutputPath(std::string("russian-alphabet-") + name + ".png"), 800, 480));
    }
}

// The displays with the Russian texts from the 1251 fonts.
TEST(RowWidths, RussianTextsFitTheirRoom) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowTextsFitTheirRoom(7);
}

TEST(RowMenuWidths, RussianCaptionsFitTheirButtonsAndTheScreen) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowCaptionsFitTheirButtonsAndTheScreen(7);
}

// Czech under "1250" with composition off: every letter of the row, the en
// dash, the quotation marks and the copyright sign are glyphs of their own
// from the 1250 pages; Š š ť Ž ž – „ “ stand in the code page's 0x80-0x9F part.
TEST(RowGlyphs, CzechLettersComeFromThe1250Pages) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    ASSERT_TRUE(std::filesystem::exists(FONTS_APP_DIR + "/QV5demo.dat.1250"));
    RowFonts fonts(6);
    ASSERT_EQ(fonts.language.getText(3), L"1250");
    ASSERT_EQ(fonts.language.getText(5), L"No");
    const std::wstring own = L"\u00C1\u00CD\u00D3\u00DA\u00E1\u00E9\u00ED\u00F3\u00FA\u00FD\u010C\u010D\u010E\u010F"
                             L"\u011A\u011B\u0148\u0158\u0159\u0160\u0161\u0165\u016E\u016F\u017D\u017E"
                             L"\u2013\u201E\u201C\u00A9";
    for (const auto& [name, font] : fonts.textFonts()) {
        ASSERT_NE(font, nullptr) << name;
        for (wchar_t c : own) {
            const FontSymbol* symbol = font->findSymbol(c);
            ASSERT_TRUE(symbol && symbol->pBaseQuad) << name << " " << hexOf(c);
            EXPECT_EQ(symbol->pAccentQuad, nullptr) << name << " " << hexOf(c) << " is composed";
            ASSERT_NE(symbol->pBaseQuad->pTexture, nullptr) << name << " " << hexOf(c);
            EXPECT_NE(symbol->pBaseQuad->pTexture->fileName.find(L"/1250/"), std::wstring::npos)
                << name << " " << hexOf(c) << " from " << wideToUtf8(symbol->pBaseQuad->pTexture->fileName);
        }
        // Each accented capital is a glyph apart from its base letter.
        for (const auto& [accented, base] : {std::pair<wchar_t, wchar_t>{L'\u0160', L'S'}, {L'\u017D', L'Z'},
                                             {L'\u010C', L'C'}, {L'\u0158', L'R'}, {L'\u016E', L'U'}})
            EXPECT_NE(font->findSymbol(accented)->pBaseQuad, font->findSymbol(base)->pBaseQuad) << name;
    }
    // The 0x80-0x9F part of the code page's table.
    const std::pair<int, wchar_t> upper[] = {{0x8A, L'\u0160'}, {0x9A, L'\u0161'}, {0x9D, L'\u0165'}, {0x8E, L'\u017D'},
                                             {0x9E, L'\u017E'}, {0x96, L'\u2013'}, {0x84, L'\u201E'}, {0x93, L'\u201C'}};
    const uint16_t* table = CodePageTables::find(L"1250");
    ASSERT_NE(table, nullptr);
    for (const auto& [byte, c] : upper) EXPECT_EQ(table[byte], static_cast<uint16_t>(c)) << byte;
}

namespace {

// The lit pixels of a frame's box (logical points, y up).
int czechLitPixels(const GraphicsScene::Snapshot& frame, int left, int top, int right, int bottom) {
    int lit = 0;
    for (int y = bottom; y <= top; ++y)
        for (int x = left; x <= right; ++x)
            if (redOf(frame.pixelAt(x, y)) + greenOf(frame.pixelAt(x, y)) + blueOf(frame.pixelAt(x, y)) > 192) ++lit;
    return lit;
}

}  // namespace

// "Příliš žluťoučký kůň úpěl ďábelské ódy" in the large font: each accented
// letter drawn alone lights more than its base letter (its mark is there;
// í, whose acute replaces the dot, is left out),
// and the whole line is kept as a picture to look at.
TEST(RowGlyphs, ACzechLineShowsEachLetterWhole) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    RowFonts fonts(6);
    FontQuad& font = *fonts.global.fontLarge;
    const std::pair<wchar_t, wchar_t> letters[] = {
        {L'\u0159', L'r'}, {L'\u0161', L's'}, {L'\u017E', L'z'}, {L'\u0165', L't'}, {L'\u010D', L'c'},
        {L'\u00FD', L'y'}, {L'\u016F', L'u'}, {L'\u0148', L'n'}, {L'\u00FA', L'u'}, {L'\u011B', L'e'}, {L'\u010F', L'd'},
        {L'\u00E1', L'a'}, {L'\u00E9', L'e'}, {L'\u00F3', L'o'}, {L'\u0160', L'S'}, {L'\u017D', L'Z'}, {L'\u010C', L'C'},
        {L'\u0158', L'R'}, {L'\u016E', L'U'}, {L'\u010E', L'D'}, {L'\u011A', L'E'}, {L'\u00C1', L'A'}, {L'\u00CD', L'I'},
        {L'\u00D3', L'O'}, {L'\u00DA', L'U'}};
    const auto litOf = [&](wchar_t c) {
        fonts.scene.beginFrame();
        font.drawText(0xFFFFFFFFu, 0, std::wstring(1, c), Vector(-20.0f, 40.0f, 0.0f));
        return czechLitPixels(fonts.scene.snapshot(), -30, 60, 30, -40);
    };
    for (const auto& [accented, base] : letters) {
        const int baseLit = litOf(base);
        EXPECT_GT(baseLit, 0) << hexOf(base);
        EXPECT_GT(litOf(accented), baseLit) << hexOf(accented) << " lacks its mark";
    }
    const std::wstring line = L"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148 \u00FAp\u011Bl \u010F\u00E1belsk\u00E9 \u00F3dy";
    fonts.scene.beginFrame();
    font.drawText(0xFFFFFFFFu, FontQuad::CENTER_X, line, Vector(0.0f, 20.0f, 0.0f));
    const GraphicsScene::Snapshot frame = fonts.scene.snapshot();
    EXPECT_GT(czechLitPixels(frame, -400, 40, 400, -40), 500);
    writeTgaPicture("czech-line.tga", frame.width, frame.height, [&](int x, int y) {
        return frame.pixels[static_cast<size_t>(frame.height - 1 - y) * static_cast<size_t>(frame.width) +
                            static_cast<size_t>(x)] |
               0xFF000000u;
    });
}

// Every character the built Czech row holds and every one its profile
// allows, in each text font; icons from the tiny font's symbol page too.
TEST(RowGlyphs, NothingOfTheCzechRowLacksAGlyph) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    RowFonts fonts(6);
    std::set<uint32_t> characters = rowCharacters(fonts, 6);
    for (const langgen::AllowedCharacter& a : langgen::czechRowProfile().characters)
        characters.insert(static_cast<uint32_t>(a.character));
    EXPECT_TRUE(characters.count(0x159) && characters.count(0x16F) && characters.count(0x201E));
    expectEveryGlyph(fonts, characters);
}

// The same displays with the Czech texts from the Czech fonts.
TEST(RowWidths, CzechTextsFitTheirRoom) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowTextsFitTheirRoom(6);
}

TEST(RowMenuWidths, CzechCaptionsFitTheirButtonsAndTheScreen) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowCaptionsFitTheirButtonsAndTheScreen(6);
}

// Portuguese: its accented letters composed under "1252", the tilde of "a"
// and "o" the small tilde's glyph; the copyright sign from the pages.
TEST(RowGlyphs, PortugueseAccentsAreComposedAndItsSymbolsComeFromThePages) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    RowFonts fonts(8);
    ASSERT_EQ(fonts.language.getText(3), L"1252");
    ASSERT_EQ(fonts.language.getText(5), L"Yes");
    const std::wstring composed = L"\u00C1\u00C3\u00C7\u00C9\u00D3\u00E0\u00E1\u00E2\u00E3\u00E7\u00E9\u00EA\u00ED"
                                  L"\u00F3\u00F4\u00F5\u00FA";
    for (const auto& [name, font] : fonts.textFonts()) {
        ASSERT_NE(font, nullptr) << name;
        for (wchar_t c : composed) {
            const FontSymbol* symbol = font->findSymbol(c);
            ASSERT_TRUE(symbol && symbol->pBaseQuad) << name << " " << hexOf(c);
            EXPECT_NE(symbol->pAccentQuad, nullptr) << name << " " << hexOf(c) << " is not composed";
        }
        const FontSymbol* copyright = font->findSymbol(0xA9);
        ASSERT_TRUE(copyright && copyright->pBaseQuad) << name;
        EXPECT_EQ(copyright->pAccentQuad, nullptr) << name << " U+00A9 is composed";
        const FontSymbol* tilde = font->findSymbol(0x02DC);
        ASSERT_TRUE(tilde && tilde->pBaseQuad) << name;
        const std::pair<wchar_t, wchar_t> tilded[] = {{0xE3, L'a'}, {0xF5, L'o'}, {0xC3, L'A'}};
        for (const auto& [letter, base] : tilded) {
            const FontSymbol* symbol = font->findSymbol(letter);
            const FontSymbol* plain = font->findSymbol(base);
            ASSERT_TRUE(symbol && plain) << name << " " << hexOf(letter);
            EXPECT_EQ(symbol->pBaseQuad, plain->pBaseQuad) << name << " " << hexOf(letter);
            EXPECT_EQ(symbol->pAccentQuad, tilde->pBaseQuad) << name << " " << hexOf(letter);
        }
    }
}

// Every character the built Portuguese row holds and every one its profile
// allows, in each text font; icons from the tiny font's symbol page too.
TEST(RowGlyphs, NothingOfThePortugueseRowLacksAGlyph) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    RowFonts fonts(8);
    std::set<uint32_t> characters = rowCharacters(fonts, 8);
    for (const langgen::AllowedCharacter& a : langgen::portugueseRowProfile().characters)
        characters.insert(static_cast<uint32_t>(a.character));
    EXPECT_TRUE(characters.count(0xE7) && characters.count(0xF5) && characters.count(0xA9) && characters.count(0x09));
    expectEveryGlyph(fonts, characters);
}

// The same displays with the Portuguese texts from the 1252 fonts.
TEST(RowWidths, PortugueseTextsFitTheirRoom) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowTextsFitTheirRoom(8);
}

TEST(RowMenuWidths, PortugueseCaptionsFitTheirButtonsAndTheScreen) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowCaptionsFitTheirButtonsAndTheScreen(8);
}

// Dutch: the accented letters composed under "1252" (the diaeresis on e and
// u, the circumflex on the dotless i at 127), the key characters and the
// copyright sign from the pages; nothing of the row or its profile lacks a glyph.
TEST(RowGlyphs, DutchAccentsAreComposedAndItsKeyCharactersComeFromThePages) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    RowFonts fonts(9);
    ASSERT_EQ(fonts.language.getText(3), L"1252");
    ASSERT_EQ(fonts.language.getText(5), L"Yes");
    struct Composed {
        wchar_t letter;
        wchar_t base;
        wchar_t accent;
    };
    const Composed composed[] = {
        {0x00E1, L'a', 0x00B4}, {0x00E8, L'e', 0x0060}, {0x00E9, L'e', 0x00B4},
        {0x00EB, L'e', 0x00A8}, {0x00EE, 127, 0x02C6},  {0x00FC, L'u', 0x00A8},
    };
    std::set<uint32_t> characters = rowCharacters(fonts, 9);
    EXPECT_TRUE(characters.count(0xB2) && characters.count(0xB5) && characters.count(0xA9) && characters.count(0xEB) &&
                characters.count(0xFC));
    for (const langgen::AllowedCharacter& a : langgen::dutchRowProfile().characters)
        characters.insert(static_cast<uint32_t>(a.character));
    for (const auto& [name, font] : fonts.textFonts()) {
        ASSERT_NE(font, nullptr) << name;
        for (const Composed& c : composed) {
            const FontSymbol* symbol = font->findSymbol(c.letter);
            ASSERT_TRUE(symbol && symbol->pBaseQuad) << name << " " << hexOf(c.letter);
            EXPECT_EQ(symbol->pBaseQuad, font->findSymbol(c.base)->pBaseQuad) << name << " " << hexOf(c.letter);
            EXPECT_EQ(symbol->pAccentQuad, font->findSymbol(c.accent)->pBaseQuad) << name << " " << hexOf(c.letter);
        }
        for (wchar_t c : {wchar_t(0xB2), wchar_t(0xB5), wchar_t(0xA9)}) {
            const FontSymbol* symbol = font->findSymbol(c);
            ASSERT_TRUE(symbol && symbol->pBaseQuad) << name << " " << hexOf(c);
            EXPECT_EQ(symbol->pAccentQuad, nullptr) << name << " " << hexOf(c) << " is composed";
        }
        for (uint32_t c : characters) EXPECT_TRUE(hasGlyph(*font, c)) << name << " has no glyph for " << hexOf(c);
    }
    expectIconGlyphs(fonts, characters);
}

TEST(RowWidths, DutchTextsFitTheirRoom) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowTextsFitTheirRoom(9);
}

TEST(RowMenuWidths, DutchCaptionsFitTheirButtonsAndTheScreen) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    expectRowCaptionsFitTheirButtonsAndTheScreen(9);
}
