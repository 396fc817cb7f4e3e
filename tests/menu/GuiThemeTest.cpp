// The two GUI themes: their metrics and font, the picture and metric changes
// of every style of both tables, restyling, and the fatal ends of a style
// outside a table or a picture that is not registered.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Texture.h"
#include "fx/FrameSkin.h"
#include "menu/GUIitem.h"
#include "platform/WideText.h"
#include "support/ExpectFatal.h"
#include "support/GuiRig.h"

namespace {

using Insets = GUItheme::Insets;

}  // namespace

// The two themes take their font from GLOBAL when they are built, so both pointers are set before
// the constructors run. Two separate FontQuad objects make a mix-up of the tiny and the small font
// show as a wrong address.
TEST(GuiTheme, EachThemeHasItsMetricsAndFont) {
    GuiRig rig;
    FontQuad tiny, small;
    GLOBAL->fontTiny = &tiny;
    GLOBAL->fontSmall = &small;
    GUIthemeMinimal minimal;
    GUIthemeStandard standard;
    // Holds the theme by reference, so the themes must be declared before the table and outlive
    // it.
    struct Case {
        const char* name;
        const GUItheme& theme;
        int itemHeight, textMargin, frameOutset;
        Insets insets;
        const FontQuad* font;
    };
    const Case cases[] = {
        {"minimal", minimal, 10, 1, 0, {3, 3, 3, 3}, &tiny},
        {"standard", standard, 20, 3, 1, {5, 5, 5, 5}, &small},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.theme.itemHeight, c.itemHeight);
        EXPECT_EQ(c.theme.textMargin, c.textMargin);
        EXPECT_EQ(c.theme.frameOutset, c.frameOutset);
        EXPECT_EQ(c.theme.frameInsets, c.insets);
        EXPECT_EQ(c.theme.font, c.font);
    }
    // tiny and small are locals that die before rig does, as rig was declared first. Pointing
    // GLOBAL at the rig's glyph font keeps it from holding dangling addresses while the rig is
    // torn down.
    GLOBAL->fontTiny = GLOBAL->fontSmall = rig.ship.glyphs.font.get();
}

TEST(GuiTheme, EveryStyleOfBothTablesGivesItsPictureAndMetrics) {
    GuiRig rig;
    struct Case {
        bool bStandard;
        int style;
        const wchar_t* picture;  // null: no frame
        int frameOutset;
        Insets insets;
    };
    // The standard rows cover styles 0 to 11 without a gap; the minimal rows are a selection, with
    // one picture shared from style 2 on. In the standard rows only style 3 changes the outset and
    // only the tabs, 10 and 11, change the insets.
    const Case cases[] = {
        {false, 0, nullptr, 0, {3, 3, 3, 3}},
        {false, 1, L"gui-invisible", 0, {3, 3, 3, 3}},
        {false, 2, L"gui-minimal-generic", 0, {3, 3, 3, 3}},
        {false, 7, L"gui-minimal-generic", 0, {3, 3, 3, 3}},
        {false, 8, L"gui-minimal-generic", 0, {3, 3, 3, 3}},
        {false, 11, L"gui-minimal-generic", 0, {3, 3, 3, 3}},
        {true, 0, nullptr, 1, {5, 5, 5, 5}},
        {true, 1, L"gui-invisible", 1, {5, 5, 5, 5}},
        {true, 2, L"gui-standard-generic", 1, {5, 5, 5, 5}},
        {true, 3, L"gui-standard-thickframe", 2, {5, 5, 5, 5}},
        {true, 4, L"gui-standard-thinframe", 1, {5, 5, 5, 5}},
        {true, 5, L"gui-standard-groove", 1, {5, 5, 5, 5}},
        {true, 6, L"gui-standard-panel-bevelinner", 1, {5, 5, 5, 5}},
        {true, 7, L"gui-standard-editbox", 1, {5, 5, 5, 5}},
        {true, 8, L"gui-standard-button", 1, {5, 5, 5, 5}},
        {true, 9, L"gui-standard-button-nogroove", 1, {5, 5, 5, 5}},
        {true, 10, L"gui-standard-tab", 1, {10, 5, 5, 10}},
        {true, 11, L"gui-standard-tab-selected", 1, {10, 5, 5, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bStandard ? "standard " : "minimal ") << c.style);
        // The two get() calls return pointers to different classes, so one branch is cast to the
        // base to give the conditional a common type.
        GUItheme* theme = c.bStandard ? static_cast<GUItheme*>(rig.standard.get()) : rig.minimal.get();
        GUIitem item(theme, c.style);
        EXPECT_EQ(item.frameOutset, c.frameOutset);
        EXPECT_EQ(item.frameInsets, c.insets);
        // Without a picture there are no frames to look into, so the case ends here, before the
        // checks below would follow null pointers.
        if (!c.picture) {
            EXPECT_EQ(item.normalFrame, nullptr);
            EXPECT_EQ(item.focusFrame, nullptr);
            EXPECT_EQ(item.disabledFrame, nullptr);
            EXPECT_EQ(item.pSkin, nullptr);
            continue;
        }
        // Disabled over frame 0, normal over 1, focus over 2; the item shows the normal one.
        const Texture* picture = rig.picture(c.picture);
        // An ASSERT leaves the whole test, not just this case, which keeps the lines below from
        // reading through a null picture.
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(item.normalFrame, nullptr);
        EXPECT_EQ(item.disabledFrame->source, picture->skins[0]);
        EXPECT_EQ(item.normalFrame->source, picture->skins[1]);
        EXPECT_EQ(item.focusFrame->source, picture->skins[2]);
        EXPECT_EQ(item.pSkin, item.normalFrame);
        // Unsized, the frames keep the picture's 16 x 16.
        EXPECT_EQ(item.normalFrame->size.width, 16.0f);
        EXPECT_EQ(item.normalFrame->size.height, 16.0f);

        // Sized, each frame stands out by the outset on every side, with the insets.
        item.setSize(100, 20);
        for (const FrameSkin* frame : {item.normalFrame, item.focusFrame, item.disabledFrame}) {
            // The outset counts once per side, hence twice per dimension: the thick frame with
            // outset 2 is 104 x 24 around the 100 x 20 box, the other standard frames are 102 x
            // 22, and the minimal ones stay at 100 x 20.
            EXPECT_EQ(frame->size.width, float(100 + 2 * c.frameOutset));
            EXPECT_EQ(frame->size.height, float(20 + 2 * c.frameOutset));
            EXPECT_EQ(frame->insets.left, c.insets.left);
            EXPECT_EQ(frame->insets.top, c.insets.top);
            EXPECT_EQ(frame->insets.right, c.insets.right);
            EXPECT_EQ(frame->insets.bottom, c.insets.bottom);
        }
    }
}

TEST(GuiTheme, ApplyingAStyleAgainStartsFromTheThemesMetrics) {
    GuiRig rig;
    GUIitem item(rig.standard.get(), 3);
    item.setSize(60, 20);
    // 60 plus the thick frame's outset of 2 on both sides.
    EXPECT_EQ(item.normalFrame->size.width, 64.0f);

    // From the thick frame to a tab: the outset is the theme's again.
    item.applyStyle(10);
    EXPECT_EQ(item.frameOutset, 1);
    EXPECT_EQ(item.normalFrame->source, rig.picture(L"gui-standard-tab")->skins[1]);
    // No setSize() follows applyStyle(), so the new frame must pick up the size the item already
    // has: 60 + 2 x 1 = 62 wide and 20 + 2 x 1 = 22 high. An outset left over from style 3 would
    // give 64.
    EXPECT_EQ(item.normalFrame->size.width, 62.0f);
    EXPECT_EQ(item.normalFrame->size.height, 22.0f);
    EXPECT_EQ(item.normalFrame->insets.left, 10);

    // From the tab to a button: the insets are the theme's again.
    item.applyStyle(8);
    // Style 8 sets no insets of its own, so a 10 left over from the tab would show up here.
    EXPECT_EQ(item.frameInsets, (Insets{5, 5, 5, 5}));
    EXPECT_EQ(item.normalFrame->insets.left, 5);
    EXPECT_EQ(item.normalFrame->insets.bottom, 5);

    // Style 0 leaves the item without frames.
    item.applyStyle(0);
    EXPECT_EQ(item.normalFrame, nullptr);
    // pSkin has to go together with the frames, or the item would go on showing the skin of the
    // style before.
    EXPECT_EQ(item.pSkin, nullptr);
}

// The states ask for skins 0, 1 and 2; with a single skin each index ends at 0, so no state is
// left without a frame. The picture is set directly on the item, past the style tables.
TEST(GuiTheme, APictureWithFewerThanThreeSkinsRepeatsItsLast) {
    GuiRig rig;
    GUIitem item(rig.minimal.get(), 8);
    Texture* single = rig.ship.addFrames(L"one-frame", 1);
    item.setFrameTexture(single);
    EXPECT_EQ(item.disabledFrame->source, single->skins[0]);
    EXPECT_EQ(item.normalFrame->source, single->skins[0]);
    EXPECT_EQ(item.focusFrame->source, single->skins[0]);
    // A null picture takes the frames away again, with the same result as style 0.
    item.setFrameTexture(nullptr);
    EXPECT_EQ(item.normalFrame, nullptr);
    EXPECT_EQ(item.pSkin, nullptr);
}

// Style 12 is the first past the last style, 11, and the negative ones lie below the first, 0. The
// file name in the expected message tells which theme's table refused the style.
TEST(GuiThemeDeathTest, AStyleOutsideTheTableIsFatal) {
    GuiRig rig;
    struct Case {
        bool bStandard;
        int style;
        const char* file;
    };
    const Case cases[] = {
        {false, 12, "GUIthemeMinimal"},
        {false, -1, "GUIthemeMinimal"},
        {true, 12, "GUIthemeStandard"},
        {true, -4, "GUIthemeStandard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.style);
        GUItheme* theme = c.bStandard ? static_cast<GUItheme*>(rig.standard.get()) : rig.minimal.get();
        // The item is declared inside the macro because its constructor applies the style, and
        // that is the call expected to end the process.
        EXPECT_FATAL(GUIitem item(theme, c.style),
                     std::string("Error: Unhandled style\n Function: setStyle\\(\\)\n File: .*") + c.file);
    }
}

TEST(GuiThemeDeathTest, AStylesPictureThatIsNotRegisteredIsFatal) {
    GuiRig rig;
    ResourceManager empty;
    // Swapped only after the rig has built its themes: the picture is looked up when an item takes
    // its style, so the empty manager is met by the item below.
    OQA->pResourceManager = &empty;
    EXPECT_FATAL(GUIitem item(rig.standard.get(), 8), regexLiteral("Could not find resource 'gui-standard-button'."));
    // Put back before empty goes out of scope, so that the rig is not torn down with OQA pointing
    // at a destroyed manager.
    OQA->pResourceManager = &rig.ship.resources;
}
