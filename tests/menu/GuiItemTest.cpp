// The themed GUI boxes over a windowless engine: where each caption location
// puts the caption, an item without frames that is never hovered or
// clicked, the hover fade and the disabled colour, the frame of each state,
// children that follow their parent's transform, and a button's click
// reaching a three-level tree as a GUI event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/object/Event.h"
#include "fx/FrameSkin.h"
#include "menu/GUIitem.h"
#include "menu/GUIitemButton.h"
#include "support/ExpectFatal.h"
#include "support/ExpectVector.h"
#include "support/GuiRig.h"

namespace {

using Notes = std::vector<std::string>;

// A sized item of the theme and style.
GUIitem* sizedGuiItem(GUItheme* theme, int style, int width, int height) {
    auto* item = new GUIitem(theme, style);
    item->setSize(width, height);
    return item;
}

// The item at a point of its parent: a GUI item's child, or the screen's.
template <class Item>
Item* placeGuiItem(OqaBase* parent, Item* item, float x, float y) {
    const Vector at(x, y, 0.0f);
    item->setTransform(nullptr, &at, nullptr, nullptr, nullptr);
    if (auto* owner = dynamic_cast<GUIitem*>(parent))
        owner->addChild(item);
    else
        parent->appendChild(item);
    return item;
}

}  // namespace

TEST(GuiItem, EachCaptionLocationHasItsOffsetAlignmentAndWidth) {
    GuiRig rig;
    // Minimal: a 100 x 10 frame, margin 1. Standard thick frame: 104 x 24
    // around a 100 x 20 box, margin 3.
    GUIitem minimal(rig.minimal.get(), 8);
    minimal.setSize(100, 10);
    GUIitem thick(rig.standard.get(), 3);
    thick.setSize(100, 20);
    struct Case {
        bool bThick;
        int location;
        float x, y;
        int flags;
        float maxWidth;
    };
    const Case cases[] = {
        {false, 4, -51, 0, 24, 9999},  {false, 5, 0, 0, 20, 9999},  {false, 6, 51, 0, 18, 9999},
        {false, 8, 0, 6, 36, 9999},    {false, -4, -49, 0, 18, 98}, {false, -6, 49, 0, 24, 98},
        {false, -8, 0, 4, 5, 98},      {true, 4, -55, 0, 24, 9999}, {true, 5, 0, 0, 20, 9999},
        {true, 6, 55, 0, 18, 9999},    {true, 8, 0, 15, 36, 9999},  {true, -4, -49, 0, 18, 94},
        {true, -6, 49, 0, 24, 94},     {true, -8, 0, 9, 5, 94},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bThick ? "thick " : "minimal ") << c.location);
        GUIitem& item = c.bThick ? thick : minimal;
        item.captionLocation = c.location;
        GUIitem::CaptionPlacement p;
        ASSERT_TRUE(item.getCaptionPlacement(&p));
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.flags, c.flags);
        EXPECT_EQ(p.maxWidth, c.maxWidth);
    }
}

TEST(GuiItemDeathTest, ACaptionAtALocationOutsideTheTableIsFatalOnlyWhenThereIsACaption) {
    GuiRig rig;
    GUIitem item(rig.minimal.get(), 8);
    item.setSize(100, 10);
    item.captionLocation = 7;
    // An empty caption never reaches the check.
    item.render();
    item.caption = L"x";
    EXPECT_FATAL(item.render(), "Error: Invalid caption location\\.\n Function: render\\(\\)\n File: .*GUIitem");
}

TEST(GuiItem, WithoutFramesAnItemIsNeverHoveredNorClickedButItsChildrenAre) {
    GuiRig rig;
    Notes notes;
    GuiEventNotes screenNotes("screen", &notes, {EVENT_CLICK, GUIitem::EVENT_GUI_CLICKED});
    rig.screen->pEventDelegate = &screenNotes;
    auto* bare = placeGuiItem(rig.screen.get(), new GUIitemButton(rig.minimal.get(), 0, 200, 100), 0, 0);
    bare->caption = L"AB";
    auto* inner = placeGuiItem(bare, new GUIitemButton(rig.minimal.get(), 8, 40, 10), 50, 0);

    // Over the bare box only: nothing under the pointer, a click goes nowhere.
    rig.frame(-50, 20, false);
    EXPECT_FALSE(bare->hovered);
    rig.click(-50, 20);
    EXPECT_EQ(rig.manager.focusObject.get(), nullptr);
    EXPECT_EQ(notes, Notes{});

    // Its framed child is hovered and clicked.
    notes.clear();
    rig.frame(55, 2, false);
    EXPECT_TRUE(inner->hovered);
    EXPECT_FALSE(bare->hovered);
    rig.click(55, 2);
    EXPECT_EQ(rig.manager.focusObject.get(), inner);
    EXPECT_EQ(notes, (Notes{"preview screen 4", "preview screen 10", "bubble screen 10"}));
}

TEST(GuiItem, HoverFadesInAndOutInAQuarterOfASecondAndDisabledShowsItsColour) {
    GuiRig rig;
    GUIitem* item = placeGuiItem(rig.screen.get(), sizedGuiItem(rig.minimal.get(), 8, 100, 10), 0, 0);
    EXPECT_EQ(item->currentColor, 0xFFFFFFFFu);
    // Frames of 0.05 s on the item (x 0) or off it (x 300).
    struct Case {
        float x;
        int frames;
        double hover;
        uint32_t color;
    };
    // Five frames (0.25 s) from one end to the other.
    const Case cases[] = {
        {0, 1, 0.2, 0xFF667D85u},   {0, 1, 0.4, 0xFF4C8097u},   {0, 3, 1.0, 0xFF008BCCu}, {0, 3, 1.0, 0xFF008BCCu},
        {300, 2, 0.6, 0xFF3384A8u}, {300, 3, 0.0, 0xFF807A74u}, {300, 1, 0.0, 0xFF807A74u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.hover);
        for (int i = 0; i < c.frames; ++i) rig.frame(c.x, 0, false);
        EXPECT_EQ(item->hovered, c.x == 0);
        EXPECT_NEAR(item->hover, c.hover, 1e-9);
        EXPECT_EQ(item->currentColor, c.color);
    }

    // Disabled, or under a disabled parent: the disabled colour whatever the fade.
    item->hover = 0.6;
    item->bDisabled = true;
    rig.frame(0, 0, false);
    EXPECT_EQ(item->currentColor, 0x80807A74u);
    item->bDisabled = false;
    GUIitem* child = placeGuiItem(item, sizedGuiItem(rig.minimal.get(), 8, 20, 10), 0, 0);
    child->hover = 1.0;
    item->bDisabled = true;
    rig.frame(0, 0, false);
    EXPECT_EQ(child->currentColor, 0x80807A74u);
}

TEST(GuiItem, TheFrameFollowsTheState) {
    GuiRig rig;
    GUIitem* item = placeGuiItem(rig.screen.get(), sizedGuiItem(rig.minimal.get(), 8, 100, 10), 0, 0);
    GUIitem* other = placeGuiItem(rig.screen.get(), sizedGuiItem(rig.minimal.get(), 8, 100, 10), 0, 100);
    using Frame = FrameSkin* GUIitem::*;
    struct Case {
        const char* state;
        float clickY;  // -1000: no click
        bool bDisabled;
        Frame frame, otherFrame;
    };
    const Case cases[] = {
        {"normal", -1000, false, &GUIitem::normalFrame, &GUIitem::normalFrame},
        {"pressed", 0, false, &GUIitem::focusFrame, &GUIitem::normalFrame},
        {"pressed, disabled parent", -1000, true, &GUIitem::disabledFrame, &GUIitem::disabledFrame},
        {"the other pressed", 100, false, &GUIitem::normalFrame, &GUIitem::focusFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        rig.screen->bDisabled = c.bDisabled;
        if (c.clickY != -1000) rig.click(0, c.clickY);
        item->render();
        other->render();
        EXPECT_EQ(item->pSkin, item->*c.frame);
        EXPECT_EQ(other->pSkin, other->*c.otherFrame);
    }
}

TEST(GuiItem, AChildFollowsItsParentsTransform) {
    GuiRig rig;
    GUIitem* parent = placeGuiItem(rig.screen.get(), sizedGuiItem(rig.minimal.get(), 8, 100, 40), 100, 50);
    const Vector twice(2.0f, 2.0f, 1.0f);
    parent->setTransform(nullptr, nullptr, nullptr, &twice, nullptr);
    // At once when added: (100, 50) + 2 x (10, 5).
    auto* child = placeGuiItem(parent, new GUIitemButton(rig.minimal.get(), 8, 20, 10), 10, 5);
    expectNear(child->local2world(Vector(0, 0, 0)), Vector(120, 60, 0));
    expectNear(child->local2world(Vector(10, 5, 0)), Vector(140, 70, 0));

    // Moving the parent moves the child; the pointer test follows.
    const Vector moved(-100, 0, 0);
    parent->setTransform(nullptr, &moved, nullptr, nullptr, nullptr);
    expectNear(child->local2world(Vector(0, 0, 0)), Vector(-80, 10, 0));
    rig.frame(-80 + 19, 10 + 9, false);
    EXPECT_TRUE(child->hovered);
    rig.frame(-80 + 21, 10, false);
    EXPECT_FALSE(child->hovered);
    EXPECT_TRUE(parent->hovered);
}

TEST(GuiItem, AButtonsClickReachesAThreeLevelTreeAsAGuiEvent) {
    GuiRig rig;
    Notes notes;
    const std::vector<int> types = {EVENT_CLICK, GUIitem::EVENT_GUI_COMMITTED, GUIitem::EVENT_GUI_CLICKED};
    GuiEventNotes screenNotes("screen", &notes, types), panelNotes("panel", &notes, types),
        rowNotes("row", &notes, types), buttonNotes("button", &notes, types);
    rig.screen->pEventDelegate = &screenNotes;
    GUIitem* panel = placeGuiItem(rig.screen.get(), sizedGuiItem(rig.minimal.get(), 8, 300, 200), 0, 0);
    GUIitem* row = placeGuiItem(panel, sizedGuiItem(rig.minimal.get(), 8, 200, 40), 0, 50);
    auto* button = placeGuiItem(row, new GUIitemButton(rig.minimal.get(), 8, 50, 10), 60, 0);
    panel->pEventDelegate = &panelNotes;
    row->pEventDelegate = &rowNotes;
    button->pEventDelegate = &buttonNotes;

    // The button lies at (60, 50) on the screen.
    rig.click(60, 50);
    const Notes expected = {
        "preview screen 4",  "preview panel 4",  "preview row 4",   "preview screen 10",
        "preview panel 10",  "preview row 10",   "handle button 10", "bubble row 10",
        "bubble panel 10",   "bubble screen 10",
    };
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(screenNotes.lastSender, button);
    EXPECT_EQ(screenNotes.lastTarget, button);

    // A press that slides off before the release is no click.
    notes.clear();
    rig.frame(60, 50, true);
    rig.frame(70, 50, false);
    EXPECT_EQ(notes, Notes{});
}
