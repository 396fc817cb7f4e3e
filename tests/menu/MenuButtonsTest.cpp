// The push buttons on a screen stack with the application object: a click
// on the release of a contact that started over the button (drags, other
// owners, overlapping buttons), disabled and hidden buttons, the Yes/No
// confirmation, choice buttons bound to one int, back and link buttons, the
// click sound, navigation points; and, in a real frame, the hover highlight
// and the choice mark.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TouchPoint.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "fx/FrameSkin.h"
#include "menu/ContextManager.h"
#include "menu/ContextMenu.h"
#include "menu/ContextMessageBox.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuChoiceButton.h"
#include "menu/MenuLinkButton.h"
#include "support/GraphicsScene.h"
#include "support/MenuScreenRig.h"
#include "support/TempHome.h"

namespace {

// A menu screen that counts its ticks.
class ButtonsScreen : public ContextMenu {
public:
    int ticks = 0;
    void tickContents(double time, double delta) override {
        ++ticks;
        ContextMenu::tickContents(time, delta);
    }
};

// The program's frames over a real screen stack (support/MenuScreenRig.h).
struct MenuButtonsTest : testing::Test, MenuScreenRig {
    // A screen pushed and made active by one frame.
    ButtonsScreen* showScreen() {
        auto* s = new ButtonsScreen();
        s->bDeleteOnClose = true;
        stack->push(s);
        frame();
        return s;
    }
};

}  // namespace

TEST_F(MenuButtonsTest, AButtonIsTheButtonFrame256WideWithItsCaptionInside) {
    ButtonsScreen* s = showScreen();
    auto* button = new MenuButton(L"Play", L"Start a game", 0.0f, 0.0f, 0.0f);
    s->addItem(button, false);
    EXPECT_EQ(button->getFrameWidth(), 256.0f);
    EXPECT_EQ(button->getFrameHeight(), 64.0f);
    EXPECT_EQ(button->captionLocation, 5);
    EXPECT_EQ(button->confirmResult, -1);
    EXPECT_TRUE(button->confirmTitle.empty());
    EXPECT_TRUE(button->confirmMessage.empty());
    // Over the button's picture (skins 0 and 1 of "gui-game-button"), not the edit box's.
    auto* picture = static_cast<Texture*>(resources.find(L"gui-game-button", true));
    EXPECT_EQ(button->getFrameSkin()->source, picture->skins[0]);
    EXPECT_EQ(button->getHighlightSkin()->source, picture->skins[1]);
    EXPECT_EQ(button->pFont, &font);

    // A choice button: a 50-wide box with the caption after it.
    int32_t choice = 0;
    auto* box = new MenuChoiceButton(L"Easy", L"", &choice, 0, 0.0f, 100.0f, 0.0f);
    s->addItem(box, false);
    EXPECT_EQ(box->getFrameWidth(), 50.0f);
    EXPECT_EQ(box->captionLocation, 6);
    ContextMenu::layoutDirection.setRightToLeft(1);
    auto* mirrored = new MenuChoiceButton(L"Easy", L"", &choice, 0, 0.0f, 100.0f, 0.0f);
    ContextMenu::layoutDirection.setRightToLeft(0);
    s->addItem(mirrored, false);
    EXPECT_EQ(mirrored->captionLocation, 4);
}

TEST_F(MenuButtonsTest, AButtonClicksOnTheReleaseOfItsOwnContactUnlessDraggedOff) {
    // The button spans x -128 to 128 and y -32 to 32. A contact goes down,
    // moves and rests there for a frame (more than 20 units from where it
    // went down is a drag), then moves again and goes up.
    struct Case {
        const char* name;
        Vector pressAt;
        Vector movedTo;
        Vector releasedAt;
        bool bOwned;
        bool bClicks;
    };
    const Case cases[] = {
        {"released where pressed", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, true, true},
        {"released 5 units off", {120, 0, 0}, {126, 0, 0}, {133, 0, 0}, true, true},
        {"dragged 30 away, released off", {120, 0, 0}, {150, 0, 0}, {150, 0, 0}, true, false},
        {"dragged 30 away, released 10 off", {120, 0, 0}, {150, 0, 0}, {138, 0, 0}, true, false},
        {"dragged away and back", {120, 0, 0}, {150, 0, 0}, {120, 0, 0}, true, true},
        {"dragged 30 along the button", {0, 0, 0}, {30, 0, 0}, {30, 0, 0}, true, true},
        {"pressed beside it, released on it", {0, 40, 0}, {0, 20, 0}, {0, 0, 0}, false, false},
    };
    ButtonsScreen* s = showScreen();
    auto* button = new MenuButton(L"Go", L"", 0.0f, 0.0f, 0.0f);
    s->addItem(button, false);
    int played = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchPoint* p = press(c.pressAt.x, c.pressAt.y);
        frame();
        EXPECT_EQ(input().getPointerHandled(0), c.bOwned ? button : nullptr);
        moveTo(p, c.movedTo.x, c.movedTo.y);
        frame();
        frame();
        moveTo(p, c.releasedAt.x, c.releasedAt.y);
        release(p);
        frame();
        EXPECT_TRUE(input().isPointerUp(0));
        EXPECT_EQ(button->takeClicked(), c.bClicks);
        played += c.bClicks ? 1 : 0;
        EXPECT_EQ(clicksPlayed(), played);
        // The touch point goes after its release.
        frame();
        EXPECT_EQ(input().getPointer(0), nullptr);
    }
}

TEST_F(MenuButtonsTest, OfTwoOverlappingButtonsOnlyTheFirstTicked) {
    ButtonsScreen* s = showScreen();
    auto* first = new MenuButton(L"First", L"", 0.0f, 0.0f, 0.0f);
    auto* second = new MenuButton(L"Second", L"", 50.0f, 10.0f, 0.0f);
    s->addItem(first, false);
    s->addItem(second, false);
    tap(40.0f, 5.0f);
    EXPECT_TRUE(first->takeClicked());
    EXPECT_FALSE(second->takeClicked());
    EXPECT_EQ(clicksPlayed(), 1);
    // Where only the second lies, it clicks.
    tap(170.0f, 5.0f);
    EXPECT_FALSE(first->takeClicked());
    EXPECT_TRUE(second->takeClicked());
}

TEST_F(MenuButtonsTest, ADisabledOrHiddenButtonTakesNoContactYetAPendingYesClicksIt) {
    struct Case {
        const char* name;
        bool bDisabled;
        bool bHidden;
    };
    const Case cases[] = {{"disabled", true, false}, {"hidden", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonsScreen* s = showScreen();
        auto* button = new MenuButton(L"Go", L"", 0.0f, 0.0f, 0.0f);
        // A live button beneath it takes the contact instead.
        auto* beneath = new MenuButton(L"Beneath", L"", 0.0f, 0.0f, 0.0f);
        s->addItem(button, false);
        s->addItem(beneath, false);
        button->bItemDisabled = c.bDisabled;
        button->bHidden = c.bHidden;
        TouchPoint* p = press(0.0f, 0.0f);
        frame();
        EXPECT_EQ(input().getPointerHandled(0), beneath);
        release(p);
        frame();
        EXPECT_FALSE(button->takeClicked());
        EXPECT_TRUE(beneath->takeClicked());

        // An answer that arrives while it is disabled or hidden.
        button->confirmResult = 0;
        frame();
        EXPECT_TRUE(button->takeClicked());
        EXPECT_EQ(button->confirmResult, -1);
        button->confirmResult = 1;
        frame();
        EXPECT_FALSE(button->takeClicked());
        EXPECT_EQ(button->confirmResult, 1);
        s->bCloseRequested = true;
        frame();
    }
}

TEST_F(MenuButtonsTest, AQuestionOpensAYesNoBoxAndOnlyYesClicksAtTheScreensNextTick) {
    struct Case {
        const char* answer;
        bool bYes;
    };
    const Case cases[] = {{"No", false}, {"Yes", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ButtonsScreen* s = showScreen();
        auto* button = new MenuButton(L"Quit", L"", 0.0f, -100.0f, 0.0f);
        button->confirmTitle = L"Quit";
        button->confirmMessage = L"Leave the game?";
        s->addItem(button, false);
        tap(0.0f, -100.0f);
        // No click yet: a box over the screen asks.
        EXPECT_FALSE(button->takeClicked());
        auto* box = dynamic_cast<ContextMessageBox*>(stack->getActive());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title, L"Quit");
        EXPECT_EQ(box->message, L"Leave the game?");
        EXPECT_EQ(box->button1Caption, L"Yes");
        EXPECT_EQ(box->button2Caption, L"No");
        EXPECT_EQ(button->confirmResult, -1);
        // Only the box ticks; its answer button is clicked where the keys would point.
        for (int i = 0; i < 25; ++i) frame();
        const int ticksBefore = s->ticks;
        MenuButton* answer = c.bYes ? box->pButton1.get() : box->pButton2.get();
        ASSERT_NE(answer, nullptr);
        TouchPoint* p = pressOnScreen(answer->getNavigationPoint(0));
        frame();
        release(p);
        frame();
        EXPECT_EQ(s->ticks, ticksBefore);
        EXPECT_EQ(button->confirmResult, c.bYes ? 0 : 1);
        EXPECT_TRUE(box->bCloseRequested);
        // The box goes and the button's screen ticks again: the Yes clicks there.
        frame();
        EXPECT_EQ(stack->getActive(), s);
        EXPECT_EQ(s->ticks, ticksBefore + 1);
        EXPECT_EQ(button->takeClicked(), c.bYes);
        EXPECT_FALSE(button->takeClicked());
        EXPECT_EQ(button->confirmResult, c.bYes ? -1 : 1);
        frame();
        EXPECT_FALSE(button->takeClicked());
        s->bCloseRequested = true;
        frame();
    }
}

TEST_F(MenuButtonsTest, ThreeChoiceButtonsOnOneIntMarkOneAndAClickMovesItInTheSameTick) {
    ButtonsScreen* s = showScreen();
    int32_t choice = 1;
    std::vector<MenuChoiceButton*> boxes;
    for (int32_t value = 0; value < 3; ++value) {
        boxes.push_back(new MenuChoiceButton(L"", L"", &choice, value, 0.0f, 60.0f * static_cast<float>(value), 0.0f));
        s->addItem(boxes.back(), false);
    }
    auto marked = [&] {
        std::vector<bool> marks;
        for (MenuChoiceButton* b : boxes) marks.push_back(*b->target == b->value);
        return marks;
    };
    EXPECT_EQ(marked(), (std::vector<bool>{false, true, false}));
    TouchPoint* p = press(0.0f, 120.0f);
    frame();
    release(p);
    frame();
    // The release's frame wrote the value and reported the click.
    EXPECT_EQ(choice, 2);
    EXPECT_EQ(marked(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(boxes[2]->takeClicked());
    EXPECT_EQ(clicksPlayed(), 1);
    tap(0.0f, 0.0f);
    EXPECT_EQ(choice, 0);
    EXPECT_EQ(marked(), (std::vector<bool>{true, false, false}));
}

TEST_F(MenuButtonsTest, ABackButtonClosesTheActiveScreen) {
    ButtonsScreen* below = showScreen();
    ButtonsScreen* top = showScreen();
    auto* back = new MenuBackButton(L"Back", L"", -305.0f, -200.0f, 0.0f);
    top->addItem(back, false);
    TouchPoint* p = press(-305.0f, -200.0f);
    frame();
    release(p);
    frame();
    EXPECT_TRUE(top->bCloseRequested);
    EXPECT_TRUE(back->takeClicked());
    EXPECT_EQ(clicksPlayed(), 1);
    frame();
    EXPECT_EQ(stack->getActive(), below);
    EXPECT_FALSE(below->bCloseRequested);
    EXPECT_FALSE(stack->bMenusEnded);
}

TEST_F(MenuButtonsTest, ALinkButtonStoresItsAddressAndEndsTheMenus) {
    struct Case {
        const wchar_t* address;
    };
    const Case cases[] = {{L"https://example.invalid/help?src=menu"}, {L""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address, c.address + wcslen(c.address)));
        global->pendingUrl = L"left from before";
        stack->bMenusEnded = false;
        ButtonsScreen* s = showScreen();
        auto* link = new MenuLinkButton(L"Web site", L"", 0.0f, 0.0f, 0.0f);
        EXPECT_TRUE(link->address.empty());
        link->address = c.address;
        s->addItem(link, false);
        TouchPoint* p = press(0.0f, 0.0f);
        frame();
        EXPECT_FALSE(stack->bMenusEnded);
        release(p);
        frame();
        // The screen stays; the menus are over all the same.
        EXPECT_TRUE(stack->bMenusEnded);
        EXPECT_EQ(global->pendingUrl, c.address);
        EXPECT_EQ(stack->getActive(), s);
        EXPECT_TRUE(link->takeClicked());
        s->bCloseRequested = true;
        frame();
    }
}

TEST_F(MenuButtonsTest, NavigationPointsAreScreenPointsOfTheItemOrTheNavigableElement) {
    ButtonsScreen* s = showScreen();
    auto* button = new MenuButton(L"Go", L"", 100.0f, 40.0f, 0.0f);
    auto* element = new MenuElement();
    element->position = Vector(-50.0f, 20.0f, 0.0f);
    element->updateVisuals();
    s->addItem(button, false);
    s->addItem(element, false);
    struct Case {
        MenuElement* of;
        bool bNavigable;
        int index;
        Vector point;
    };
    // The logical screen's (0, 0) is its bottom-left corner; the item's
    // point lies a quarter of its 64 high frame below its centre.
    const Case cases[] = {
        {button, false, 0, {500, 264, 0}},  {button, false, 1, {-1, -1, -1}},
        {element, false, 0, {-1, -1, -1}},  {element, true, 0, {350, 260, 0}},
        {element, true, 1, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.of == button ? "button" : "element") << " index " << c.index);
        c.of->bNavigable = c.bNavigable;
        const Vector point = c.of->getNavigationPoint(c.index);
        EXPECT_NEAR(point.x, c.point.x, 1e-3f);
        EXPECT_NEAR(point.y, c.point.y, 1e-3f);
        EXPECT_NEAR(point.z, c.point.z, 1e-3f);
    }
}

// Items drawn in a real frame over a red frame picture with a white highlight
// frame, and a font whose only glyph, the tick mark (code 1), is a white
// 10 x 10 block. One unit is one pixel; (0, 0) is the middle of the window.
class MenuItemsDrawing : public DrawingTest {
protected:
    static constexpr uint32_t GREY = 0xFF808080u;

    ResourceManager resources;
    std::unique_ptr<Texture> frames;
    std::unique_ptr<Texture> tickPage;
    std::unique_ptr<FontQuad> font;
    std::unique_ptr<TestGlobal> global;

    void SetUp() override {
        DrawingTest::SetUp();
        if (!scene) return;
        scene->graphics->setInitialFrameRenderState();
        OQA->pResourceManager = &resources;
        // Frame 0 red, frame 1 white, 128 x 64 each.
        writeTgaPicture("frames.tga", 256, 64, [](int x, int) { return x < 128 ? opaque::RED : opaque::WHITE; });
        writeFileBytes("frames.tga.ini", "[Skin 0]\nleft=0\ntop=0\nwidth=128\nheight=64\n"
                                         "[Skin 1]\nleft=128\ntop=0\nwidth=128\nheight=64\n");
        frames = std::make_unique<Texture>(L"frames.tga", 0);
        resources.addResource(L"gui-game-editbox", frames.get());
        resources.addResource(L"gui-game-button", frames.get());
        writeTgaPicture("tick.tga", 10, 10, [](int, int) { return opaque::WHITE; });
        writeFileBytes("tick.tga.ini", "[Skin 0]\nleft=0\ntop=0\nwidth=10\nheight=10\n");
        tickPage = std::make_unique<Texture>(L"tick.tga", 0);
        font = std::make_unique<FontQuad>();
        font->addSourceTexture(tickPage.get(), 1, true);
        font->finishLoading();
        global = std::make_unique<TestGlobal>();
        GLOBAL = global.get();
        global->fontSmall = global->fontMedium = font.get();
    }
    void TearDown() override {
        if (!scene) return;
        GLOBAL = nullptr;
        global.reset();
        font.reset();
        tickPage.reset();
        frames.reset();
        OQA->pResourceManager = nullptr;
    }
};

TEST_F(MenuItemsDrawing, TheHighlightLiesOverTheFrameAtTheHoverLevelAndTheShadowBelowIt) {
    struct Case {
        const char* name;
        double fade;
        bool bDisabled;
        bool bHighDetail;
        uint32_t middle;
        // Just below the frame's bottom edge.
        uint32_t below;
    };
    const Case cases[] = {
        {"dark", 0.0, false, false, opaque::RED, GREY},
        {"full", 1.0, false, false, opaque::WHITE, GREY},
        {"half", 0.5, false, false, rgba(255, 127, 127), GREY},
        {"disabled", 1.0, true, false, opaque::RED, GREY},
        // The frame's shadow, black at a quarter, two units lower.
        {"detailed", 0.0, false, true, opaque::RED, rgba(96, 96, 96)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->beginFrame(GREY);
        scene->graphics->bHighDetail = c.bHighDetail;
        MenuItem item(L"", L"", 0.0f, 0.0f, 0.0f);
        item.hoverFade = c.fade;
        item.bItemDisabled = c.bDisabled;
        item.render();
        EXPECT_TRUE(sameColour(scene->pixelAt(0, 0), c.middle, 2));
        EXPECT_TRUE(sameColour(scene->pixelAt(100, -20), c.middle, 2));
        EXPECT_TRUE(sameColour(scene->pixelAt(0, -34), c.below, 2));
        EXPECT_TRUE(sameColour(scene->pixelAt(140, 0), GREY));
    }
    scene->graphics->bHighDetail = false;
}

TEST_F(MenuItemsDrawing, OnlyTheChoiceButtonHoldingTheValueShowsTheTickMark) {
    scene->beginFrame(GREY);
    int32_t choice = 1;
    std::vector<std::unique_ptr<MenuChoiceButton>> boxes;
    for (int32_t value = 0; value < 3; ++value) {
        boxes.push_back(std::make_unique<MenuChoiceButton>(L"", L"", &choice, value,
                                                           -100.0f + 100.0f * static_cast<float>(value), 0.0f, 0.0f));
        // One tick gives the caption colour, sky blue, which tints the mark.
        boxes.back()->tick(0.0, 0.0);
        boxes.back()->render();
    }
    const uint32_t skyBlue = rgba(0, 168, 240);
    EXPECT_TRUE(sameColour(scene->pixelAt(-100, 0), opaque::RED));
    EXPECT_TRUE(sameColour(scene->pixelAt(0, 0), skyBlue, 1));
    EXPECT_TRUE(sameColour(scene->pixelAt(3, -3), skyBlue, 1));
    EXPECT_TRUE(sameColour(scene->pixelAt(100, 0), opaque::RED));
    // The mark is 10 wide, centred; the box around it stays red.
    EXPECT_TRUE(sameColour(scene->pixelAt(8, 0), opaque::RED));
}
