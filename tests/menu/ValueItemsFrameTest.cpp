// The value items drawn in real frames. First over grey frame pictures with
// a font whose only glyphs are white blocks (the tick mark, the two arrows
// and the bar), so that each piece can be found to the pixel: the arrows by
// input mode, hover, value and reading direction; the tick mark; the level
// bars; and values outside their tables, which draw no text and at most the
// range's bars. Then a settings screen from the generated data set, read
// back, saved as a PNG and checked where its pieces stand.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/ContextManager.h"
#include "menu/ContextMenu.h"
#include "menu/MenuCheckBox.h"
#include "menu/MenuChoice.h"
#include "menu/MenuLevelBar.h"
#include "menu/MenuRange.h"
#include "menu/MenuTextChoice.h"
#include "menu/MenuValueItem.h"
#include "support/GraphicsScene.h"
#include "support/MenuFrameRig.h"
#include "support/MenuScreenRig.h"
#include "support/TempHome.h"

namespace {

constexpr uint32_t FRAME_GREY = 0xFF404040u;
constexpr uint32_t SKY_BLUE = 0xFFF0A800u;
constexpr uint32_t GREEN = 0xFF00FF00u;

// Frames and highlight of one grey, and a font of white blocks: the tick
// mark (code 1) 10 x 10, the arrows (7 and 8) 6 x 10, the bar ('|') 4 x 10.
// One unit is one pixel; (0, 0) is the middle of the window.
class ValueItemsDrawing : public DrawingTest {
protected:
    ResourceManager resources;
    std::unique_ptr<Texture> frames;
    std::unique_ptr<Texture> iconPage;
    std::unique_ptr<Texture> barPage;
    std::unique_ptr<FontQuad> font;
    std::unique_ptr<OqaInput> input;
    std::unique_ptr<Language> language;
    std::unique_ptr<TestGlobal> global;

    void SetUp() override {
        DrawingTest::SetUp();
        if (!scene) return;
        scene->graphics->setInitialFrameRenderState();
        scene->graphics->bHighDetail = false;
        OQA->pResourceManager = &resources;
        writeTgaPicture("frames.tga", 256, 64, [](int, int) { return FRAME_GREY; });
        writeFileBytes("frames.tga.ini", "[Skin 0]\nleft=0\ntop=0\nwidth=128\nheight=64\n"
                                         "[Skin 1]\nleft=128\ntop=0\nwidth=128\nheight=64\n");
        frames = std::make_unique<Texture>(L"frames.tga", 0);
        resources.addResource(L"gui-game-editbox", frames.get());
        // Glyphs 1 to 8: the tick, five unused, the left and right arrows.
        writeTgaPicture("icons.tga", 32, 10, [](int, int) { return opaque::WHITE; });
        std::string atlas = "[Skin 0]\nleft=0\ntop=0\nwidth=10\nheight=10\n";
        for (int k = 1; k <= 5; ++k)
            atlas += "[Skin " + std::to_string(k) + "]\nleft=" + std::to_string(8 + 2 * k) +
                     "\ntop=0\nwidth=2\nheight=10\n";
        atlas += "[Skin 6]\nleft=20\ntop=0\nwidth=6\nheight=10\n[Skin 7]\nleft=26\ntop=0\nwidth=6\nheight=10\n";
        writeFileBytes("icons.tga.ini", atlas);
        iconPage = std::make_unique<Texture>(L"icons.tga", 0);
        writeTgaPicture("bar.tga", 4, 10, [](int, int) { return opaque::WHITE; });
        writeFileBytes("bar.tga.ini", "[Skin 0]\nleft=0\ntop=0\nwidth=4\nheight=10\n");
        barPage = std::make_unique<Texture>(L"bar.tga", 0);
        font = std::make_unique<FontQuad>();
        font->addSourceTexture(iconPage.get(), 1, true);
        font->addSourceTexture(barPage.get(), '|', true);
        font->finishLoading();
        input = std::make_unique<OqaInput>();
        OQA->pInput = input.get();
        language = std::make_unique<Language>();
        OQA->pLanguage = language.get();
        language->setLanguage(0);
        global = std::make_unique<TestGlobal>();
        GLOBAL = global.get();
        global->fontSmall = global->fontMedium = font.get();
    }
    void TearDown() override {
        if (!scene) return;
        GLOBAL = nullptr;
        global.reset();
        OQA->pLanguage = nullptr;
        language.reset();
        OQA->pInput = nullptr;
        input.reset();
        font.reset();
        barPage.reset();
        iconPage.reset();
        frames.reset();
        OQA->pResourceManager = nullptr;
    }

    // The item alone over a black frame.
    void drawAlone(MenuItem& item) {
        scene->beginFrame(opaque::BLACK);
        item.render();
    }
    // The runs of pixels of the colour along the row y, between x -140 and 140,
    // as (first, last) logical columns.
    std::vector<std::pair<int, int>> runsOf(uint32_t colour, int y) const {
        std::vector<std::pair<int, int>> runs;
        for (int x = -140; x <= 140; ++x) {
            if (!sameColour(scene->pixelAt(x, y), colour, 2)) continue;
            if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
            else runs.emplace_back(x, x);
        }
        return runs;
    }
};

}  // namespace

using Runs = std::vector<std::pair<int, int>>;

TEST_F(ValueItemsDrawing, TheArrowsShowByInputModeHoverValueAndReadingDirection) {
    // The left arrow's block spans x -113 to -107, the right one's 107 to
    // 113, y -5 to 5; the frame's grey where an arrow is not drawn.
    const uint32_t halfWhite = 0xFF9F9F9Fu;  // white at alpha 127 over the grey
    struct Case {
        const char* name;
        int mode;
        double fade;
        int value;
        bool bRightToLeft;
        bool bDisabled;
        uint32_t left;
        uint32_t right;
    };
    const Case cases[] = {
        {"touch: both in the normal colour", 2, 0.0, 5, false, false, SKY_BLUE, SKY_BLUE},
        {"touch at the minimum", 2, 0.0, 0, false, false, FRAME_GREY, SKY_BLUE},
        {"touch at the maximum", 2, 0.0, 10, false, false, SKY_BLUE, FRAME_GREY},
        {"mouse, not hovered", 1, 0.0, 5, false, false, FRAME_GREY, FRAME_GREY},
        {"mouse, half faded in", 1, 0.5, 5, false, false, halfWhite, halfWhite},
        {"mouse, hovered", 1, 1.0, 5, false, false, opaque::WHITE, opaque::WHITE},
        {"keys and joystick as the mouse", 0, 1.0, 10, false, false, opaque::WHITE, FRAME_GREY},
        {"right to left at the maximum", 2, 0.0, 10, true, false, FRAME_GREY, SKY_BLUE},
        {"right to left at the minimum", 2, 0.0, 0, true, false, SKY_BLUE, FRAME_GREY},
        {"disabled", 2, 0.0, 5, false, true, FRAME_GREY, FRAME_GREY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input->inputMode = c.mode;
        language->rightToLeft = c.bRightToLeft ? 1 : 0;
        int value = c.value;
        MenuRange range(L"", L"", &value, 0, 10, 0.0f, 0.0f, 0.0f, 1);
        range.hoverFade = c.fade;
        range.bItemDisabled = c.bDisabled;
        drawAlone(range);
        EXPECT_TRUE(sameColour(scene->pixelAt(-110, 0), c.left, 2));
        EXPECT_TRUE(sameColour(scene->pixelAt(-112, 4), c.left, 2));
        EXPECT_TRUE(sameColour(scene->pixelAt(110, 0), c.right, 2));
        EXPECT_TRUE(sameColour(scene->pixelAt(108, -5), c.right, 2));
        // Just outside the blocks, the frame.
        EXPECT_TRUE(sameColour(scene->pixelAt(-115, 0), FRAME_GREY, 2));
        EXPECT_TRUE(sameColour(scene->pixelAt(-106, 0), FRAME_GREY, 2));
        EXPECT_TRUE(sameColour(scene->pixelAt(-110, 7), FRAME_GREY, 2));
    }
    language->rightToLeft = 0;
}

// At twice the size the arrows move out with the frame.
TEST_F(ValueItemsDrawing, TheArrowsFollowTheBaseScale) {
    input->inputMode = 2;
    int value = 5;
    MenuRange range(L"", L"", &value, 0, 10, 0.0f, 0.0f, 0.0f, 1);
    range.baseScale = 2.0f;
    range.scale = Vector(2.0f, 2.0f, 1.0f);
    range.updateVisuals();
    drawAlone(range);
    // (128 - 15) x 2 = 226: the left block from -226 to -214, the right one to 226.
    for (int x : {-225, -215, 215, 225}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(sameColour(scene->pixelAt(x, 0), SKY_BLUE, 2));
    }
    EXPECT_TRUE(sameColour(scene->pixelAt(-212, 0), FRAME_GREY, 2));
    EXPECT_TRUE(sameColour(scene->pixelAt(-228, 0), FRAME_GREY, 2));
}

TEST_F(ValueItemsDrawing, TheTickMarkShowsWhileTheFlagIsSet) {
    struct Case {
        const char* name;
        bool bCheckBox;
        bool bFlag;
        bool bHidden;
        uint32_t middle;
        uint32_t beside;
    };
    const Case cases[] = {
        {"set", false, true, false, GREEN, FRAME_GREY},
        {"clear", false, false, false, FRAME_GREY, FRAME_GREY},
        {"check box set", true, true, false, GREEN, FRAME_GREY},
        {"hidden", true, true, true, opaque::BLACK, opaque::BLACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool flag = c.bFlag;
        std::unique_ptr<MenuValueItem> box(c.bCheckBox ? new MenuCheckBox(L"", L"", &flag, 0.0f, 0.0f, 0.0f)
                                                       : new MenuValueItem(L"", L"", &flag, 0.0f, 0.0f, 0.0f));
        box->colorCurrent = GREEN;
        box->bHidden = c.bHidden;
        drawAlone(*box);
        // The 10 x 10 block centred on the box, inside its 50 x 64 frame.
        EXPECT_TRUE(sameColour(scene->pixelAt(0, 0), c.middle, 2));
        EXPECT_TRUE(sameColour(scene->pixelAt(-5, -5), c.middle, 2));
        EXPECT_TRUE(sameColour(scene->pixelAt(4, 4), c.middle, 2));
        EXPECT_TRUE(sameColour(scene->pixelAt(6, 0), c.beside, 2));
        EXPECT_TRUE(sameColour(scene->pixelAt(20, 20), c.beside, 2));
    }
}

// One bar per unit, 7 apart from -84 (from 84 right to left); a bar of 4
// centred on its point covers columns point - 2 to point + 1.
TEST_F(ValueItemsDrawing, TheLevelBarDrawsOneBarPerUnitSevenApart) {
    struct Case {
        const char* name;
        int value;
        bool bRightToLeft;
        size_t bars;
        std::pair<int, int> first;
        std::pair<int, int> last;
    };
    const Case cases[] = {
        {"empty", 0, false, 0, {0, 0}, {0, 0}},
        {"three", 3, false, 3, {-86, -83}, {-72, -69}},
        {"full", 24, false, 24, {-86, -83}, {75, 78}},
        {"full, right to left", 24, true, 24, {-79, -76}, {82, 85}},
        {"two, right to left", 2, true, 2, {75, 78}, {82, 85}},
        {"below the range", -3, false, 0, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        language->rightToLeft = c.bRightToLeft ? 1 : 0;
        int value = c.value;
        MenuLevelBar bar(L"", L"", &value, 0, 24, 0.0f, 0.0f, 0.0f);
        bar.colorCurrent = GREEN;
        drawAlone(bar);
        const Runs runs = runsOf(GREEN, 0);
        ASSERT_EQ(runs.size(), c.bars);
        if (runs.empty()) continue;
        EXPECT_EQ(runs.front(), c.first);
        EXPECT_EQ(runs.back(), c.last);
        for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i].first - runs[i - 1].first, 7);
    }
    language->rightToLeft = 0;
}

// A value the owner set outside the table: nothing is looked up outside it,
// no value text is drawn, a bar draws at most the range's bars, and the
// frame finishes.
TEST_F(ValueItemsDrawing, ValuesOutsideTheirTablesDrawNoTextAndAtMostTheRangesBars) {
    const std::vector<std::wstring> list = {L"|", L"||"};
    struct Case {
        const char* name;
        int kind;  // 0 list, 1 base text, 2 country, 3 level bar
        int value;
        Runs runs;
    };
    const Case cases[] = {
        {"list entry 0", 0, 0, {{-2, 1}}},
        {"list entry 1", 0, 1, {{-4, -1}, {1, 4}}},
        {"past the list", 0, 2, {}},
        {"before the list", 0, -1, {}},
        {"text 1644", 1, 1644 - TEXT_YES, {}},
        {"past text 1644", 1, 1645 - TEXT_YES, {}},
        {"country 241", 2, 241, {}},
        {"country -1", 2, -1, {}},
        {"bar at 2^31 - 1", 3, INT_MAX, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int value = c.value;
        std::unique_ptr<MenuItem> item;
        switch (c.kind) {
            case 0: item = std::make_unique<MenuTextChoice>(L"", L"", &value, 0, 1, 0.0f, 0.0f, 0.0f, &list); break;
            case 1: item = std::make_unique<MenuTextChoice>(L"", L"", &value, 0, 2, 0.0f, 0.0f, 0.0f, TEXT_YES); break;
            case 2: item = std::make_unique<MenuChoice>(L"", L"", &value, 0.0f, 0.0f, 0.0f); break;
            default: item = std::make_unique<MenuLevelBar>(L"", L"", &value, 0, 24, 0.0f, 0.0f, 0.0f); break;
        }
        item->colorCurrent = GREEN;
        // No arrows: only the value is looked at.
        item->bItemDisabled = true;
        drawAlone(*item);
        const Runs runs = runsOf(GREEN, 0);
        if (c.kind == 3) {
            ASSERT_EQ(runs.size(), 24u);
            EXPECT_EQ(runs.back(), (std::pair<int, int>{75, 78}));
        } else {
            EXPECT_EQ(runs, c.runs);
        }
        EXPECT_EQ(value, c.value);
    }
}

// --- From the generated data set ----------------------------------------------

namespace {

// A settings screen with one item of each kind; its values live in the screen.
class ValueItemsScreen : public ContextMenu {
public:
    bool bMute = true;
    int detail = 5;
    int music = 1;
    int country = 3;  // AF
    int volume = 24;
    MenuCheckBox* mute = nullptr;
    MenuRange* range = nullptr;
    MenuTextChoice* text = nullptr;
    MenuChoice* choice = nullptr;
    MenuLevelBar* bar = nullptr;

    ValueItemsScreen() {
        bDeleteOnClose = true;
        mute = new MenuCheckBox(L"Mute", L"", &bMute, 100.0f, 160.0f, 0.0f);
        addItem(mute, false);
        range = new MenuRange(L"Detail", L"Hovered: the arrows show", &detail, 0, 10, 100.0f, 90.0f, 0.0f, 1);
        addItem(range, false);
        text = new MenuTextChoice(L"Music", L"", &music, 0, 1, 100.0f, 20.0f, 0.0f, TEXT_OFF);
        addItem(text, false);
        choice = new MenuChoice(L"Country", L"", &country, 100.0f, -50.0f, 0.0f);
        addItem(choice, false);
        bar = new MenuLevelBar(L"Volume", L"", &volume, 0, 24, 100.0f, -120.0f, 0.0f);
        addItem(bar, false);
    }
};

}  // namespace

TEST(ValueItemsFrame, ATickedBoxAHoveredRangeATextChoiceACountryAndAFullLevelBar) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    MenuFrameRig rig;
    Language language;
    OQA->pLanguage = &language;
    language.setLanguage(0);
    auto* screen = new ValueItemsScreen();
    rig.stack->push(screen);
    // The mouse rests on the range, left of its number (world (40, 100) is screen (440, 340)).
    rig.frames(10, 440.0f, 340.0f);
    ASSERT_TRUE(screen->range->bHovered);
    ASSERT_EQ(screen->range->hoverFade, 1.0);
    EXPECT_EQ(screen->text->getValueText(), L"On");
    EXPECT_EQ(screen->choice->getValueText(), L"AF (Afghanistan)");

    const GraphicsScene::Snapshot frame = rig.draw("value-items-frame.png");
    auto skyBlue = [](uint32_t c) { return blueOf(c) > 200 && greenOf(c) > 120 && redOf(c) < 80; };
    // The tick mark, sky blue in the middle of the 50-wide box.
    EXPECT_GT(countSnapshotPixels(frame, 90, 150, 110, 170, skyBlue), 20) << "tick mark";
    // The hovered range: white arrows at both ends and the white number between.
    EXPECT_GT(whiteMenuPixels(frame, -28, 80, -5, 100), 10) << "left arrow";
    EXPECT_GT(whiteMenuPixels(frame, 205, 80, 228, 100), 10) << "right arrow";
    EXPECT_GT(whiteMenuPixels(frame, 90, 80, 110, 100), 10) << "number";
    // The others have no arrows: mouse mode, not hovered.
    EXPECT_EQ(countSnapshotPixels(frame, 205, 10, 228, 30, skyBlue), 0) << "text choice's right arrow";
    // The text choice's "On" and the country's text, sky blue.
    EXPECT_GT(countSnapshotPixels(frame, 80, 10, 120, 30, skyBlue), 15) << "text choice";
    EXPECT_GT(countSnapshotPixels(frame, 20, -60, 180, -40, skyBlue), 80) << "country";
    // Captions on the leading side, left of the frames.
    EXPECT_GT(countSnapshotPixels(frame, -240, -60, -161, -40, skyBlue), 30) << "country caption";
    EXPECT_GT(countSnapshotPixels(frame, -100, -130, -30, -110, skyBlue), 30) << "level bar caption";
    // 24 bars across the level bar's middle row.
    int bars = 0;
    bool bInBar = false;
    for (int x = -10; x < 200; ++x) {
        const bool lit = skyBlue(frame.pixelAt(x, -120));
        if (lit && !bInBar) ++bars;
        bInBar = lit;
    }
    EXPECT_EQ(bars, 24) << "level bars";
    rig.stack.reset();
    OQA->pLanguage = nullptr;
}
