// The menu items over a bare engine: the item base's frame, caption side,
// font, mirroring, hover edges, highlight fade, press pulse, fit scale and
// bad caption location; clicks reach takeClicked once, a check box toggles
// on the press, a text choice steps and shows its text, the message box
// answers (nobody once its caller is gone), a menu whose navigation parent
// is gone lists its own items, and the ring transition follows its target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TouchPoint.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "fx/FrameSkin.h"
#include "menu/ContextMenu.h"
#include "menu/ContextMessageBox.h"
#include "menu/MenuButton.h"
#include "menu/MenuCheckBox.h"
#include "menu/MenuItem.h"
#include "menu/MenuTextChoice.h"
#include "menu/RingTransition.h"
#include "engine/core/ResourceManager.h"
#include "support/ExpectFatal.h"
#include "support/LanguageRig.h"
#include "support/MenuResources.h"

namespace {

// The caller of a message box, holding the answer.
class AnswerOwner : public OqaBase {
public:
    int32_t answer = 7;
};

// The pieces the items look up, for the test's lifetime.
struct MenuResourceScope {
    ResourceManager resources;
    MenuResources menu{resources};
    MenuResourceScope() { OQA->pResourceManager = &resources; }
    ~MenuResourceScope() { OQA->pResourceManager = nullptr; }
};

struct MenuItemsTest : testing::Test {
    LanguageRig rig;
    MenuResourceScope pieces;
    ContextMenu menu;
    TouchPoint* contact = nullptr;

    MenuItemsTest() { rig.lang().setLanguage(0); }
    ~MenuItemsTest() override { OQA->currentContext = nullptr; }

    // One tick of the item with the pointer at the world point; the contact
    // goes down or up in this frame, or is held, when asked.
    void tickAt(OqaBase* item, float x, float y, bool down, bool up, bool held = false, double delta = 0.05) {
        if (!contact) contact = rig.in().addPointer();
        contact->down = down;
        contact->up = up;
        contact->held = held || down;
        menu.pointerPos = Vector(x, y, 0.0f);
        OQA->currentContext = &menu;
        item->tick(0.0, delta);
    }
    // A plain item of the menu.
    MenuItem* addItem(float x, float y) {
        auto* item = new MenuItem(L"Name", L"Hint", x, y, 0.0f);
        menu.addItem(item, false);
        return item;
    }
};

// A graphics service without window over the logical 800 x 480 screen,
// shown in a viewport of the given width, for the test's lifetime.
struct ItemsLogicalDisplay {
    OqaGraphics graphics{OqaGraphics::NoDeviceTag{}};
    explicit ItemsLogicalDisplay(int viewportWidth) {
        graphics.logicalWidth = 800;
        graphics.logicalHeight = 480;
        graphics.fovAspect = 0.6f;
        graphics.viewportWidth = viewportWidth;
        graphics.viewportHeight = viewportWidth * 3 / 5;
        OQA->pGraphics = &graphics;
    }
    ~ItemsLogicalDisplay() { OQA->pGraphics = nullptr; }
};

// An application object that only holds fonts.
struct ItemsFontGlobal : Global {
    void createMainMenu() override {}
    ItemsFontGlobal() { GLOBAL = this; }
    ~ItemsFontGlobal() override { GLOBAL = nullptr; }

protected:
    ContextManager* createContextManager() override { return nullptr; }
};

}  // namespace

TEST_F(MenuItemsTest, AButtonClicksOnTheReleaseOfAContactThatStartedOverIt) {
    auto* button = new MenuButton(L"Go", L"", 0.0f, 0.0f, 0.0f);
    menu.addItem(button, false);
    EXPECT_EQ(menu.countNavigationItems(), 1);
    EXPECT_EQ(button->getFrameWidth(), 256.0f);

    tickAt(button, 10.0f, 5.0f, true, false);
    EXPECT_FALSE(button->takeClicked());
    tickAt(button, 10.0f, 5.0f, false, true);
    EXPECT_TRUE(button->takeClicked());
    EXPECT_FALSE(button->takeClicked());

    // A contact that started outside the frame never clicks it.
    contact->handled = nullptr;
    tickAt(button, 300.0f, 5.0f, true, false);
    tickAt(button, 10.0f, 5.0f, false, true);
    EXPECT_FALSE(button->takeClicked());
}

TEST_F(MenuItemsTest, ACheckBoxTogglesOnThePressAndIsNeverReportedAsClicked) {
    bool flag = false;
    auto* box = new MenuCheckBox(L"Mute", L"", &flag, 0.0f, 0.0f, 0.0f);
    menu.addItem(box, false);
    EXPECT_EQ(box->getFrameWidth(), 50.0f);
    tickAt(box, 0.0f, 0.0f, true, false);
    EXPECT_TRUE(flag);
    tickAt(box, 0.0f, 0.0f, true, false);
    EXPECT_FALSE(flag);
    EXPECT_FALSE(box->takeClicked());
    // A press beside the box leaves the flag.
    tickAt(box, 40.0f, 0.0f, true, false);
    EXPECT_FALSE(flag);
}

TEST_F(MenuItemsTest, ATextChoiceStepsByItsArrowsClampsAndShowsBasePlusValue) {
    int value = 0;
    // 444 + value: "Yes", "No", "OK".
    auto* choice = new MenuTextChoice(L"Answer", L"", &value, 0, 2, 0.0f, 0.0f, 0.0f, 444);
    menu.addItem(choice, false);
    EXPECT_EQ(choice->getValueText(), L"Yes");
    struct Case {
        float x;
        int expected;
        const wchar_t* text;
    };
    // Arrow points at x = -104 and 104.
    const Case cases[] = {{104.0f, 1, L"No"}, {110.0f, 2, L"OK"}, {100.0f, 2, L"OK"},
                          {0.0f, 2, L"OK"},   {-104.0f, 1, L"No"}, {-90.0f, 0, L"Yes"}, {-104.0f, 0, L"Yes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        tickAt(choice, c.x, 0.0f, true, false);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(choice->getValueText(), c.text);
        EXPECT_TRUE(choice->takeClicked());
    }
}

TEST_F(MenuItemsTest, AMessageBoxShowsOkAndItsClickAnswersZeroAndCloses) {
    AnswerOwner owner;
    auto* box = new ContextMessageBox();
    box->message = L"Saved.";
    box->setResult(&owner, &owner.answer);
    box->build();
    EXPECT_EQ(owner.answer, -1);
    ASSERT_NE(box->pButton1.get(), nullptr);
    EXPECT_EQ(box->pButton1->caption, L"OK");
    EXPECT_EQ(box->pButton1->position.x, 0.0f);
    EXPECT_EQ(box->pButton2.get(), nullptr);
    EXPECT_TRUE(box->bCloseOnAnyKey);
    box->pButton1->onClick();
    box->tickContents(0.0, 0.0);
    EXPECT_EQ(owner.answer, 0);
    EXPECT_TRUE(box->bCloseRequested);
    delete box;
}

TEST_F(MenuItemsTest, AMessageBoxWhoseCallerOrButtonIsDeletedFirstAnswersNobody) {
    struct Case {
        const char* name;
        bool bDeleteOwner;
        bool bDeleteButton;
        bool bCloses;
    };
    const Case cases[] = {{"caller deleted", true, false, true}, {"button deleted", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* owner = new AnswerOwner();
        auto* box = new ContextMessageBox();
        box->message = L"Saved.";
        box->setResult(owner, &owner->answer);
        box->build();
        MenuButton* ok = box->pButton1.get();
        ASSERT_NE(ok, nullptr);
        ok->onClick();
        if (c.bDeleteOwner) {
            delete owner;
            owner = nullptr;
        }
        if (c.bDeleteButton) delete ok;
        EXPECT_EQ(box->pButton1.get() == nullptr, c.bDeleteButton);
        // The click is read, or the gone button is not, and nothing is written into a gone caller.
        box->tickContents(0.0, 0.0);
        EXPECT_EQ(box->bCloseRequested, c.bCloses);
        if (owner) {
            EXPECT_EQ(owner->answer, -1);
        }
        delete box;
        delete owner;
    }
}

TEST_F(MenuItemsTest, AMenuWhoseNavigationParentIsDeletedListsItsItemsItself) {
    auto* parent = new ContextMenu();
    menu.setNavigationParent(parent);
    menu.addItem(new MenuButton(L"A", L"", 0.0f, 0.0f, 0.0f), false);
    EXPECT_EQ(parent->countNavigationItems(), 1);
    EXPECT_EQ(menu.countNavigationItems(), 0);

    delete parent;
    EXPECT_EQ(menu.pNavigationParent.get(), nullptr);
    auto* b = new MenuButton(L"B", L"", 0.0f, 50.0f, 0.0f);
    menu.addItem(b, false);
    EXPECT_EQ(menu.countNavigationItems(), 1);
    EXPECT_EQ(menu.getNavigationItem(0), b);
}

TEST_F(MenuItemsTest, TheRingTransitionFollowsItsTargetAtThreePerSecond) {
    RingTransition ring;
    struct Step {
        float target;
        double delta;
        float coverage;
    };
    const Step steps[] = {{1.0f, 0.1, 0.3f}, {1.0f, 0.2, 0.9f}, {1.0f, 0.1, 1.0f}, {0.0f, 0.1, 0.7f}, {0.0f, 1.0, 0.0f}};
    for (const Step& s : steps) {
        ring.targetCoverage = s.target;
        ring.tick(0.0, s.delta);
        EXPECT_NEAR(ring.coverage, s.coverage, 1e-5f);
    }
}

TEST_F(MenuItemsTest, TheCaptionColourFollowsTheHoverOverAQuarterSecond) {
    rig.in().inputMode = 1;
    auto* button = new MenuButton(L"Go", L"", 0.0f, 0.0f, 0.0f);
    menu.addItem(button, false);
    tickAt(button, 300.0f, 0.0f, false, false);
    EXPECT_EQ(button->colorCurrent, 0xFFF0A800u);
    for (int i = 0; i < 5; i++) tickAt(button, 0.0f, 0.0f, false, false);
    EXPECT_TRUE(button->bHovered);
    EXPECT_EQ(button->colorCurrent, 0xFFFFFFFFu);
    for (int i = 0; i < 5; i++) tickAt(button, 300.0f, 0.0f, false, false);
    EXPECT_EQ(button->colorCurrent, 0xFFF0A800u);
}

TEST_F(MenuItemsTest, AFreshItemIs256WideWithItsCaptionLeadingAndSkyBlueAfterOneTick) {
    MenuItem* item = addItem(0.0f, 0.0f);
    // The edit box's frame (128 x 64) widened, and the highlight's alike; both owned.
    EXPECT_EQ(item->getFrameWidth(), 256.0f);
    EXPECT_EQ(item->getFrameHeight(), 64.0f);
    ASSERT_NE(item->getHighlightSkin(), nullptr);
    EXPECT_EQ(item->getHighlightSkin()->size.width, 256.0f);
    EXPECT_EQ(item->getHighlightSkin()->size.height, 64.0f);
    EXPECT_TRUE(item->bOwnsSkin);
    EXPECT_TRUE(item->highlight.bOwnsSkin);
    EXPECT_TRUE(item->bHasInvXform);
    EXPECT_EQ(item->captionLocation, 4);
    EXPECT_EQ(item->colorCurrent, 0u);
    tickAt(item, 300.0f, 0.0f, false, false);
    EXPECT_EQ(item->colorCurrent, 0xFFF0A800u);
    EXPECT_EQ(item->hoverFade, 0.0);

    // A menu screen built for a right-to-left language moves new captions to the right.
    ContextMenu::layoutDirection.setRightToLeft(1);
    MenuItem* mirrored = addItem(0.0f, 50.0f);
    ContextMenu::layoutDirection.setRightToLeft(0);
    EXPECT_EQ(mirrored->captionLocation, 6);

    // A narrower item keeps its height.
    item->setWidth(96);
    EXPECT_EQ(item->getFrameWidth(), 96.0f);
    EXPECT_EQ(item->getFrameHeight(), 64.0f);
    EXPECT_EQ(item->getHighlightSkin()->size.width, 96.0f);
}

TEST_F(MenuItemsTest, TheFontIsTheSmallOneBelowHalfAPixelPerUnit) {
    ItemsFontGlobal global;
    FontQuad small, medium;
    global.fontSmall = &small;
    global.fontMedium = &medium;
    struct Case {
        int viewportWidth;
        FontQuad* font;
    };
    const Case cases[] = {{399, &small}, {400, &medium}, {800, &medium}, {200, &small}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewportWidth);
        ItemsLogicalDisplay display(c.viewportWidth);
        MenuItem item(L"Name", L"", 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(item.pFont, c.font);
        // Chosen once: a later display change leaves it.
        display.graphics.viewportWidth = c.viewportWidth < 400 ? 800 : 200;
        item.tick(0.0, 0.0);
        EXPECT_EQ(item.pFont, c.font);
    }
}

TEST_F(MenuItemsTest, TheFrameCountsItsLeftAndBottomEdgesButNotItsRightAndTop) {
    // At (10, 20): x from -118 to 138, y from -12 to 52; twice as large at base scale 2.
    struct Case {
        float baseScale;
        float x;
        float y;
        bool bHovered;
    };
    const Case cases[] = {
        {1.0f, -118.0f, 20.0f, true},  {1.0f, -118.5f, 20.0f, false}, {1.0f, 137.9f, 20.0f, true},
        {1.0f, 138.0f, 20.0f, false},  {1.0f, 10.0f, -12.0f, true},   {1.0f, 10.0f, -12.5f, false},
        {1.0f, 10.0f, 51.9f, true},    {1.0f, 10.0f, 52.0f, false},   {2.0f, -246.0f, 20.0f, true},
        {2.0f, 266.0f, 20.0f, false},  {2.0f, 10.0f, 83.9f, true},    {2.0f, 10.0f, 84.0f, false},
        {0.5f, 73.9f, 20.0f, true},    {0.5f, 74.0f, 20.0f, false},
    };
    MenuItem* item = addItem(10.0f, 20.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.baseScale << " at " << c.x << ", " << c.y);
        item->baseScale = c.baseScale;
        tickAt(item, c.x, c.y, false, false);
        EXPECT_EQ(item->bHovered, c.bHovered);
    }
    // Forced hover needs no pointer.
    item->bForceHover = true;
    tickAt(item, 500.0f, 500.0f, false, false);
    EXPECT_TRUE(item->bHovered);
}

TEST_F(MenuItemsTest, WithAMouseTheHighlightFadesInAndOutOverAQuarterSecond) {
    rig.in().inputMode = 1;
    MenuItem* item = addItem(0.0f, 0.0f);
    struct Step {
        float x;
        double fade;
        uint32_t colour;
    };
    // 0.05 s a step; the colour bytes a + (b - a) t, truncated.
    const Step steps[] = {
        {0.0f, 0.2, 0xFFF3B933u},   {0.0f, 0.4, 0xFFF6CA66u},   {0.0f, 0.6, 0xFFF9DC99u}, {0.0f, 0.8, 0xFFFCEDCCu},
        {0.0f, 1.0, 0xFFFFFFFFu},   {0.0f, 1.0, 0xFFFFFFFFu},   {300.0f, 0.8, 0xFFFCEDCCu},
        {300.0f, 0.6, 0xFFF9DC99u}, {300.0f, 0.4, 0xFFF6CA66u}, {300.0f, 0.2, 0xFFF3B933u},
        {300.0f, 0.0, 0xFFF0A800u}, {300.0f, 0.0, 0xFFF0A800u},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        tickAt(item, steps[i].x, 0.0f, false, false);
        EXPECT_NEAR(item->hoverFade, steps[i].fade, 1e-9);
        EXPECT_EQ(item->colorCurrent, steps[i].colour);
    }
    // A disabled item takes the disabled colour, however lit.
    tickAt(item, 0.0f, 0.0f, false, false);
    item->bItemDisabled = true;
    tickAt(item, 0.0f, 0.0f, false, false);
    EXPECT_EQ(item->colorCurrent, 0x80805900u);
}

TEST_F(MenuItemsTest, OnATouchScreenTheHighlightShowsOnlyWhileTheFingerIsDownOnTheItem) {
    rig.in().inputMode = 2;
    MenuItem* item = addItem(0.0f, 0.0f);
    struct Step {
        float x;
        bool bHeld;
        double fade;
    };
    const Step steps[] = {{0.0f, false, 0.0}, {0.0f, true, 1.0},    {0.0f, true, 1.0},
                          {300.0f, true, 0.0}, {0.0f, true, 1.0},    {0.0f, false, 0.0}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        tickAt(item, steps[i].x, 0.0f, false, false, steps[i].bHeld);
        EXPECT_EQ(item->hoverFade, steps[i].fade);
    }
}

TEST_F(MenuItemsTest, TheClickPulseWidensFlattensThenNarrowsAroundTheBaseScale) {
    MenuItem* item = addItem(0.0f, 0.0f);
    struct Case {
        float baseScale;
        float phase;
        float scaleX;
        float scaleY;
    };
    // k = 1 + 0.15 p sin(-2 pi p): 1.1125 at 0.75, 0.9625 at 0.25.
    const Case cases[] = {
        {1.0f, 0.75f, 1.1125f, 0.8988764f}, {1.0f, 0.25f, 0.9625f, 1.0389610f}, {1.0f, 0.5f, 1.0f, 1.0f},
        {1.0f, 0.0f, 1.0f, 1.0f},           {2.0f, 0.75f, 2.225f, 1.7977528f},  {2.0f, 0.0f, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.baseScale << " phase " << c.phase);
        item->baseScale = c.baseScale;
        item->clickPulse = c.phase;
        tickAt(item, 300.0f, 0.0f, false, false, false, 0.0);
        EXPECT_FLOAT_EQ(item->scale.x, c.scaleX);
        EXPECT_FLOAT_EQ(item->scale.y, c.scaleY);
        EXPECT_EQ(item->scale.z, 1.0f);
    }

    // A press, then a quarter second in steps of 1/16 s: wide, back, narrow, at rest.
    item->baseScale = 1.0f;
    tickAt(item, 0.0f, 0.0f, true, false, false, 0.0625);
    EXPECT_EQ(item->clickPulse, 1.0f);
    const float widths[] = {1.1125f, 1.0f, 0.9625f, 1.0f, 1.0f};
    for (float width : widths) {
        tickAt(item, 0.0f, 0.0f, false, false, true, 0.0625);
        EXPECT_FLOAT_EQ(item->scale.x, width);
    }
    EXPECT_EQ(item->clickPulse, 0.0f);
}

TEST_F(MenuItemsTest, APressOnAnEnabledHoveredItemRestartsThePulse) {
    struct Case {
        const char* name;
        bool bDisabled;
        float x;
        bool bDown;
        float pulse;
    };
    // From phase 0.4, a tick of 0.05 s.
    const Case cases[] = {
        {"press on the item", false, 0.0f, true, 1.0f},
        {"press beside it", false, 300.0f, true, 0.2f},
        {"no press", false, 0.0f, false, 0.2f},
        {"disabled", true, 0.0f, true, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuItem* item = addItem(0.0f, 0.0f);
        item->bItemDisabled = c.bDisabled;
        item->clickPulse = 0.4f;
        tickAt(item, c.x, 0.0f, c.bDown, false);
        EXPECT_FLOAT_EQ(item->clickPulse, c.pulse);
    }
    // A disabled item at rest never leaves its scale.
    MenuItem* still = addItem(0.0f, 0.0f);
    still->bItemDisabled = true;
    for (int i = 0; i < 3; ++i) tickAt(still, 0.0f, 0.0f, i == 0, false, true);
    EXPECT_EQ(still->clickPulse, 0.0f);
    EXPECT_EQ(still->scale.x, 1.0f);
    EXPECT_EQ(still->scale.y, 1.0f);
}

TEST_F(MenuItemsTest, ACaptionWiderThanTheRoomBetweenTheRoundedEndsIsScaledToIt) {
    // Without glyphs every character advances 8 units.
    FontQuad font;
    font.spaceWidth = 8;
    struct Case {
        bool bButton;
        int width;
        int characters;
        float fit;
    };
    // Frames 64 high: the room is width - 64, and 10 or less is never used.
    const Case cases[] = {
        {false, 256, 30, 0.8f},   // 240 into 192
        {false, 256, 24, 1.0f},   // 192 fits exactly
        {false, 256, 3, 1.0f},
        {false, 74, 30, 1.0f},    // room 10
        {false, 75, 2, 0.6875f},  // 16 into 11
        {true, 256, 48, 0.5f},    // 384 into 192
        {true, 96, 8, 0.5f},      // 64 into 32 = 96 - 64
        {true, 96, 4, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bButton ? "button " : "item ") << c.width << " wide, "
                                        << c.characters << " characters");
        MenuItem* item =
            c.bButton ? new MenuButton(L"", L"", 0.0f, 0.0f, 0.0f) : new MenuItem(L"", L"", 0.0f, 0.0f, 0.0f);
        menu.addItem(item, false);
        item->pFont = &font;
        item->setWidth(c.width);
        EXPECT_FLOAT_EQ(item->getFitScale(std::wstring(static_cast<size_t>(c.characters), L'A')), c.fit);
    }
}

TEST_F(MenuItemsTest, ARightToLeftLanguageMirrorsTheConstructorsXButNotSetPosition) {
    rig.lang().rightToLeft = 1;
    MenuItem* item = addItem(100.0f, 20.0f);
    rig.lang().rightToLeft = 0;
    EXPECT_EQ(item->position.x, -100.0f);
    EXPECT_EQ(item->position.y, 20.0f);
    EXPECT_EQ(item->highlight.position.x, -100.0f);
    // Hovered where it stands.
    tickAt(item, -100.0f, 20.0f, false, false);
    EXPECT_TRUE(item->bHovered);

    rig.lang().rightToLeft = 1;
    item->setPosition(100.0f, 20.0f, 3.0f);
    rig.lang().rightToLeft = 0;
    EXPECT_EQ(item->position.x, 100.0f);
    EXPECT_EQ(item->position.z, 3.0f);
    EXPECT_EQ(item->highlight.position.x, 100.0f);
    EXPECT_EQ(item->highlight.position.y, 20.0f);
    EXPECT_EQ(item->highlight.position.z, 3.0f);
}

using MenuItemsDeathTest = MenuItemsTest;

TEST_F(MenuItemsDeathTest, OnlyTheFourCaptionLocationsDraw) {
    MenuItem* item = addItem(0.0f, 0.0f);
    for (int location : {4, 5, 6, 8}) {
        item->captionLocation = location;
        item->render();
    }
    item->captionLocation = 7;
    EXPECT_FATAL(item->render(),
                 regexLiteral("Error: Invalid caption location.\n Function: render()\n File: MenuItem\n Line: 180"));
    // Hidden, nothing is drawn, not even the caption's check.
    item->bHidden = true;
    item->render();
}

TEST_F(MenuItemsTest, TakeClickedAnswersOncePerClick) {
    MenuItem* item = addItem(0.0f, 0.0f);
    EXPECT_FALSE(item->takeClicked());
    item->onClick();
    EXPECT_TRUE(item->takeClicked());
    EXPECT_FALSE(item->takeClicked());
    item->onClick();
    item->onClick();
    EXPECT_TRUE(item->takeClicked());
    EXPECT_FALSE(item->takeClicked());
}
