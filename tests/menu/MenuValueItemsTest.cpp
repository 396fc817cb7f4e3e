// The value items on a real screen stack, driven by contacts and keys as the
// program drives them: a range steps by its arrows, clamps on every press and
// clicks; a right-to-left language turns the arrows round; key navigation
// stops on each arrow and Enter steps there; a flag box toggles on the press
// and clicks, a check box toggles silently, unreported, and applies the
// configuration; a level bar clicks and applies it; a text choice reads
// base + value or its list entry, and nothing outside the catalogue or list.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TouchPoint.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/StringIds.h"
#include "menu/ContextManager.h"
#include "menu/ContextMenu.h"
#include "menu/MenuCheckBox.h"
#include "menu/MenuLevelBar.h"
#include "menu/MenuRange.h"
#include "menu/MenuTextChoice.h"
#include "menu/MenuValueItem.h"
#include "support/ExpectVector.h"
#include "support/MenuScreenRig.h"

namespace {

// A menu screen on the stack, made active by one frame; contacts in touch mode.
struct MenuValueItemsTest : testing::Test, MenuScreenRig {
    explicit MenuValueItemsTest(const char* config = NO_KEYS_CONFIG) : MenuScreenRig(config) {
        ContextMenu::layoutDirection.setRightToLeft(0);
    }
    ~MenuValueItemsTest() override { language.rightToLeft = 0; }

    ContextMenu* showScreen() {
        auto* s = new ContextMenu();
        s->bDeleteOnClose = true;
        stack->push(s);
        frame();
        return s;
    }
    // A contact goes down at the world point for one frame, then up in the next.
    void pressOnce(float x, float y) {
        TouchPoint* p = press(x, y);
        frame();
        release(p);
        frame();
        frame();
    }
};

// The keyboard read, the mouse in use, and the shared navigation state in
// pointer mode; the system pointer follows the navigation's warps.
struct MenuValueItemsKeysTest : MenuValueItemsTest {
    MenuValueItemsKeysTest() : MenuValueItemsTest(KEYBOARD_CONFIG) {
        ContextMenu::menuNavigationMode = ContextMenu::NAVIGATION_POINTER;
        ContextMenu::menuNavigationModeFrame = -1;
        input().inputMode = 1;
    }
    void followWarp() {
        const Vector window = screen.graphics->screenToViewport(input().pointer.x, input().pointer.y);
        input().setMousePosition(static_cast<int>(window.x + 0.5f), static_cast<int>(window.y + 0.5f));
    }
    void pointAt(float x, float y) {
        input().pointer = Vector(x, y, 0.0f);
        followWarp();
    }
    // One frame with exactly these keys held.
    void keyFrame(const std::vector<int>& held = {}) {
        memset(input().liveKeyState, 0, sizeof input().liveKeyState);
        for (int key : held) input().liveKeyState[key] = 1;
        frame();
        followWarp();
    }
    // Enter pressed and released, and the frame in which the click at the pointer lands.
    void confirm() {
        keyFrame({DIK_RETURN});
        keyFrame();
        keyFrame();
    }
};

}  // namespace

TEST_F(MenuValueItemsTest, ARangeStepsByTheArrowNearThePressClampsAndClicksOnEveryPress) {
    ContextMenu* s = showScreen();
    int value = 9;
    auto* range = new MenuRange(L"Range", L"", &value, 0, 10, 0.0f, 0.0f, 0.0f, 3);
    s->addItem(range, false);
    EXPECT_EQ(range->getFrameWidth(), 256.0f);
    // Arrow points at x -104 and 104; a press counts within 50 of one, on the frame (x +-128, y +-32).
    struct Case {
        const char* name;
        bool bRightToLeft;
        int before;  // -1: as the previous case left it
        float x;
        float y;
        int after;
        bool bClicks;
    };
    const Case cases[] = {
        {"right arrow past the maximum", false, -1, 104.0f, 0.0f, 10, true},
        {"right arrow at the maximum", false, -1, 104.0f, 0.0f, 10, true},
        {"left arrow", false, -1, -104.0f, 0.0f, 7, true},
        {"middle", false, -1, 0.0f, 0.0f, 7, true},
        {"49 from the left arrow", false, -1, -55.0f, 0.0f, 4, true},
        {"50 from the left arrow", false, -1, -54.0f, 0.0f, 4, true},
        {"near the left arrow, off its row", false, -1, -120.0f, 20.0f, 1, true},
        {"left arrow past the minimum", false, -1, -104.0f, 0.0f, 0, true},
        {"beside the frame", false, -1, 140.0f, 0.0f, 0, false},
        {"above the frame", false, -1, 104.0f, 33.0f, 0, false},
        {"an owner's value above the range, middle", false, 50, 0.0f, 0.0f, 10, true},
        {"an owner's value below the range, right arrow", false, -7, 104.0f, 0.0f, 0, true},
        {"a value far outside, left arrow", false, INT_MIN, -104.0f, 0.0f, 0, true},
        {"right to left: right arrow decreases", true, 10, 104.0f, 0.0f, 7, true},
        {"right to left: left arrow increases", true, -1, -104.0f, 0.0f, 10, true},
        {"right to left: left arrow at the maximum", true, -1, -104.0f, 0.0f, 10, true},
    };
    int played = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        language.rightToLeft = c.bRightToLeft ? 1 : 0;
        if (c.before != -1) value = c.before;
        pressOnce(c.x, c.y);
        EXPECT_EQ(value, c.after);
        EXPECT_EQ(range->takeClicked(), c.bClicks);
        played += c.bClicks ? 1 : 0;
        EXPECT_EQ(clicksPlayed(), played);
    }
}

TEST_F(MenuValueItemsTest, ADisabledRangeNeitherStepsNorClicks) {
    ContextMenu* s = showScreen();
    int value = 5;
    auto* range = new MenuRange(L"Range", L"", &value, 0, 10, 0.0f, 0.0f, 0.0f, 1);
    range->bItemDisabled = true;
    s->addItem(range, false);
    pressOnce(104.0f, 0.0f);
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(range->takeClicked());
    EXPECT_EQ(clicksPlayed(), 0);
}

// Index 0 is the left arrow, 1 the right one, 24 units in from the frame's ends.
TEST_F(MenuValueItemsTest, TheNavigationPointsAreTheArrows) {
    ContextMenu* s = showScreen();
    int value = 0;
    auto* range = new MenuRange(L"Range", L"", &value, 0, 10, 100.0f, -50.0f, 0.0f, 1);
    s->addItem(range, false);
    struct Case {
        int index;
        Vector point;
    };
    const Case cases[] = {{0, {396, 190, 0}}, {1, {604, 190, 0}}, {2, {-1, -1, -1}}, {-1, {-1, -1, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        expectNear(range->getNavigationPoint(c.index), c.point, 1e-3f);
    }
}

// The keys move the pointer onto the arrows; Enter there steps the value.
TEST_F(MenuValueItemsKeysTest, KeyNavigationStopsOnEachArrowAndEnterStepsThere) {
    ContextMenu* s = showScreen();
    int value = 5;
    auto* range = new MenuRange(L"Range", L"", &value, 0, 10, 0.0f, 0.0f, 0.0f, 2);
    s->addItem(range, false);
    // The item's middle is the screen's: (400, 240); its arrows (296, 240) and (504, 240).
    pointAt(400.0f, 240.0f);
    keyFrame();
    struct Step {
        int key;
        Vector pointer;
        int value;
    };
    const Step steps[] = {
        {DIK_RIGHT, {504, 240, 0}, 7}, {DIK_RIGHT, {504, 240, 0}, 9}, {DIK_LEFT, {296, 240, 0}, 7},
        {DIK_LEFT, {296, 240, 0}, 5},  {DIK_RIGHT, {504, 240, 0}, 7},
    };
    int played = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        keyFrame({step.key});
        keyFrame();
        expectNear(input().pointer, step.pointer, 0.5f);
        EXPECT_EQ(ContextMenu::menuNavigationMode, ContextMenu::NAVIGATION_KEYS);
        EXPECT_FALSE(range->takeClicked());
        confirm();
        EXPECT_EQ(value, step.value);
        EXPECT_TRUE(range->takeClicked());
        EXPECT_EQ(clicksPlayed(), ++played);
    }
}

// The flag flips on the press itself, not on the release; two presses in
// two frames put it back. The flag box clicks; the check box applies the
// configuration instead, silently and unreported.
TEST_F(MenuValueItemsTest, AFlagBoxClicksWhileACheckBoxAppliesTheConfigurationSilently) {
    struct Case {
        const char* name;
        bool bCheckBox;
        bool bDisabled;
        int clicks;
        bool bReported;
        bool bApplied;
        bool bToggles;
    };
    const Case cases[] = {
        {"flag box", false, false, 2, true, false, true},
        {"check box", true, false, 0, false, true, true},
        {"disabled check box", true, true, 0, false, false, false},
    };
    int played = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContextMenu* s = showScreen();
        bool flag = false;
        MenuValueItem* box = c.bCheckBox ? new MenuCheckBox(L"Box", L"", &flag, 0.0f, 0.0f, 0.0f)
                                         : new MenuValueItem(L"Box", L"", &flag, 0.0f, 0.0f, 0.0f);
        box->bItemDisabled = c.bDisabled;
        s->addItem(box, false);
        EXPECT_EQ(box->getFrameWidth(), 50.0f);
        EXPECT_EQ(box->captionLocation, MenuItem::CAPTION_LEFT);
        // The dead zone the configuration asks for (12 of 24: 0.25) reaches
        // the input service only when the configuration is applied.
        global->config.joystickDeadZone = 12;
        input().joystickDeadZone = 0.0;

        TouchPoint* first = press(0.0f, 0.0f);
        frame();
        EXPECT_EQ(flag, c.bToggles);
        EXPECT_EQ(input().joystickDeadZone, c.bApplied ? 0.25 : 0.0);
        // Held: no second toggle.
        frame();
        EXPECT_EQ(flag, c.bToggles);
        // A second contact goes down in the frame the first one goes up.
        release(first);
        TouchPoint* second = press(5.0f, 5.0f);
        frame();
        EXPECT_FALSE(flag);
        release(second);
        frame();
        EXPECT_FALSE(flag);

        EXPECT_EQ(box->takeClicked(), c.bReported);
        EXPECT_FALSE(box->takeClicked());
        played += c.clicks;
        EXPECT_EQ(clicksPlayed(), played);
        s->bCloseRequested = true;
        frame();
    }
}

TEST_F(MenuValueItemsTest, ALevelBarStepsByOneClicksAndAppliesTheConfiguration) {
    ContextMenu* s = showScreen();
    int volume = 23;
    auto* bar = new MenuLevelBar(L"Volume", L"", &volume, 0, 24, 0.0f, 0.0f, 0.0f);
    s->addItem(bar, false);
    EXPECT_EQ(bar->step, 1);
    EXPECT_EQ(bar->getFrameWidth(), 256.0f);
    global->config.joystickDeadZone = 6;
    input().joystickDeadZone = 0.0;
    pressOnce(104.0f, 0.0f);
    EXPECT_EQ(volume, 24);
    EXPECT_TRUE(bar->takeClicked());
    EXPECT_EQ(clicksPlayed(), 1);
    EXPECT_EQ(input().joystickDeadZone, 0.125);
    pressOnce(104.0f, 0.0f);
    EXPECT_EQ(volume, 24);
    EXPECT_EQ(clicksPlayed(), 2);
}

TEST_F(MenuValueItemsTest, ATextChoiceReadsBasePlusValueOrItsListEntryAndNothingOutsideThem) {
    ContextMenu* s = showScreen();
    int value = 0;
    const std::vector<std::wstring> list = {L"Low", L"High"};
    auto* yesNoOk = new MenuTextChoice(L"Answer", L"", &value, 0, 2, 0.0f, 100.0f, 0.0f, TEXT_YES);
    auto* offOn = new MenuTextChoice(L"Switch", L"", &value, 0, 1, 0.0f, 0.0f, 0.0f, TEXT_OFF);
    auto* listed = new MenuTextChoice(L"Level", L"", &value, 0, 1, 0.0f, -100.0f, 0.0f, &list);
    for (MenuTextChoice* choice : {yesNoOk, offOn, listed}) {
        s->addItem(choice, false);
        EXPECT_EQ(choice->step, 1);
        EXPECT_EQ(choice->getFrameWidth(), 256.0f);
    }
    EXPECT_EQ(yesNoOk->baseTextId, 444);
    EXPECT_EQ(yesNoOk->pTexts, nullptr);
    EXPECT_EQ(listed->baseTextId, 0);
    EXPECT_EQ(listed->pTexts, &list);
    struct Case {
        MenuTextChoice* choice;
        int value;
        const wchar_t* text;
    };
    const Case cases[] = {
        {yesNoOk, 0, L"Yes"},
        {yesNoOk, 1, L"No"},
        {yesNoOk, 2, L"OK"},
        // Outside the range but inside the catalogue: the owner's value reads as that text.
        {yesNoOk, 5, L"Off"},
        // The catalogue's last text, then past it.
        {yesNoOk, 1200, L"Playing multi-player."},
        {yesNoOk, 1201, L""},
        {yesNoOk, -445, L""},
        {yesNoOk, INT_MAX, L""},
        {offOn, 0, L"Off"},
        {offOn, 1, L"On"},
        {listed, 0, L"Low"},
        {listed, 1, L"High"},
        {listed, 2, L""},
        {listed, -1, L""},
        {listed, INT_MIN, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.choice->caption.c_str() << " " << c.value);
        value = c.value;
        EXPECT_EQ(c.choice->getValueText(), c.text);
    }
    // The arrows step the list by one.
    value = 0;
    pressOnce(104.0f, -100.0f);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(listed->getValueText(), L"High");
    EXPECT_TRUE(listed->takeClicked());
    EXPECT_FALSE(yesNoOk->takeClicked());
}
