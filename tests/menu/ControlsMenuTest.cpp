// The controls menu and the key capture: the menu's buttons and the screens
// they push; the capture box's look and the keys it takes or refuses, as
// the program's input layer reports them; and the one pool of keyboard and
// joystick codes that a new binding is taken from.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/OqaInput.h"
#include "engine/core/object/ObjectReference.h"
#include "fx/TextLabel.h"
#include "menu/ContextControls.h"
#include "menu/ContextJoystickSettings.h"
#include "menu/ContextKeyCapture.h"
#include "menu/ContextKeyboardPlayer1.h"
#include "menu/ContextKeyboardPlayer2.h"
#include "menu/ContextKeyboardSettings.h"
#include "menu/ContextMouseSettings.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuKeyBinding.h"
#include "support/ControlsScreenRig.h"

namespace {

using Cfg = GameConfiguration;

}  // namespace

TEST(ControlsMenu, ThreeDeviceButtonsAndBackWithoutTouchscreen) {
    ControlsScreenRig rig;
    ContextControls menu;
    EXPECT_TRUE(menu.bDeleteOnClose);
    EXPECT_TRUE(menu.bCloseOnEscape);
    EXPECT_FALSE(menu.bConfirmEscape);
    EXPECT_EQ(menu.pBefore, rig.global->menuBackground);
    EXPECT_EQ(menu.pTitle->text, L"Controls");
    EXPECT_EQ(menu.pTitle->position, Vector(0.0f, 200.0f, 0.0f));
    EXPECT_EQ(menu.pTitle->font, rig.global->fontLarge);
    EXPECT_EQ(menu.pTouchscreenButton, nullptr);
    struct Case {
        MenuItem* item;
        const wchar_t* caption;
        Vector position;
        float width;
    };
    const Case cases[] = {
        {menu.pKeyboardButton, L"Keyboard", {0, 100, 0}, 256},
        {menu.pMouseButton, L"Mouse", {0, 50, 0}, 256},
        {menu.pJoystickButton, L"Joystick / Gamepad", {0, 0, 0}, 256},
        {menu.pBackButton, L"\t  Back", {-305, -200, 0}, 160},
    };
    ASSERT_EQ(menu.countNavigationItems(), 4);
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(menu.getNavigationItem(i), c.item);
        EXPECT_EQ(c.item->caption, c.caption);
        EXPECT_EQ(c.item->tooltip, L"");
        EXPECT_EQ(c.item->position, c.position);
        EXPECT_EQ(c.item->getFrameWidth(), c.width);
    }
}

TEST(ControlsMenu, EachDeviceButtonPushesItsScreenAndBackReturns) {
    struct Case {
        MenuButton* ContextControls::*button;
        const char* type;
        const wchar_t* title;
    };
    const Case cases[] = {
        {&ContextControls::pKeyboardButton, typeid(ContextKeyboardSettings).name(), L"Keyboard"},
        {&ContextControls::pMouseButton, typeid(ContextMouseSettings).name(), L"Mouse"},
        {&ContextControls::pJoystickButton, typeid(ContextJoystickSettings).name(), L"Joystick / Gamepad"},
    };
    ControlsScreenRig rig;
    auto* menu = rig.show(new ContextControls());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        rig.tap(menu, menu->*c.button);
        rig.frame();
        Context* pushed = rig.active();
        ASSERT_NE(pushed, menu);
        EXPECT_EQ(std::string(typeid(*pushed).name()), c.type);
        auto* title = dynamic_cast<TextLabel*>(static_cast<OqaBase*>(pushed->firstChild));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text, c.title);
        ObjectRef<Context> watch(nullptr);
        watch = pushed;
        rig.backKey();
        EXPECT_EQ(watch.get(), nullptr);
        EXPECT_EQ(rig.active(), menu);
    }
    ObjectRef<Context> watch(nullptr);
    watch = menu;
    rig.tap(menu, menu->pBackButton);
    rig.frame();
    EXPECT_EQ(watch.get(), nullptr);
}

// The box: the binding's caption as title, text 521, no button, no pointer,
// closed by a fire key or a touch; the captured code starts at 0.
TEST(KeyCapture, BoxHasTheCaptionTheHintAndNoButton) {
    ControlsScreenRig rig;
    auto* screen = rig.show(new ContextKeyboardPlayer1());
    MenuKeyBinding* item = screen->pBindingItems[KEY_ROW_FIRE];
    item->capturedKey = 1;
    ContextKeyCapture* box = rig.openCapture(screen, item);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->prev, static_cast<BasicLink*>(screen));
    EXPECT_EQ(box->title, L"Primary fire");
    EXPECT_EQ(box->message, L"Press the new key or joystick button for this control");
    EXPECT_EQ(box->pButton1.get(), nullptr);
    EXPECT_EQ(box->pButton2.get(), nullptr);
    EXPECT_EQ(box->countNavigationItems(), 0);
    EXPECT_FALSE(box->bShowPointer);
    EXPECT_TRUE(box->bCloseOnAnyKey);
    EXPECT_TRUE(box->bDeleteOnClose);
    EXPECT_EQ(box->pBefore, nullptr);
    EXPECT_EQ(box->getCapturedKey(), &item->capturedKey);
    EXPECT_EQ(item->capturedKey, 0);
    // It waits without a time limit.
    for (int i = 0; i < 100; ++i) rig.frame({}, 0.5);
    EXPECT_EQ(rig.active(), box);
}

// Keys through the input layer into player 2's satellite fire (left Ctrl):
// what each takes, and in which frame the box closes.
TEST(KeyCapture, KeysTakenOrRefusedAndTheFrameTheBoxCloses) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        // The box asked to close in the frame of the keys, else in the next.
        bool bClosesAtOnce;
        int bound;
    };
    const Case cases[] = {
        {"Escape cancels", {DIK_ESCAPE}, true, 29},
        {"player 1's fire key Space", {DIK_SPACE}, true, 57},
        {"joystick 1 button 1", {273}, true, 273},
        {"joystick 2 button 1", {321}, true, 321},
        {"T", {DIK_T}, false, 20},
        {"A and S together: the lower", {DIK_S, DIK_A}, false, 30},
        {"joystick 3 button 4", {372}, false, 372},
        {"Enter", {DIK_RETURN}, false, 28},
        {"up arrow", {DIK_UP}, false, 200},
        {"down arrow", {DIK_DOWN}, false, 208},
        {"left arrow", {DIK_LEFT}, false, 203},
        {"right arrow", {DIK_RIGHT}, false, 205},
    };
    // One rig: each row starts from the defaults on a fresh screen.
    ControlsScreenRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.config().setDefaults();
        // Player 1 steers with joystick 2: the code stays absolute.
        rig.config().joystickNumbers[0] = 1;
        auto* screen = rig.show(new ContextKeyboardPlayer2());
        MenuKeyBinding* item = screen->pBindingItems[KEY_ROW_SATELLITE];
        ContextKeyCapture* box = rig.openCapture(screen, item);
        ASSERT_NE(box, nullptr);
        ObjectRef<Context> watch(nullptr);
        watch = box;
        rig.frameWithKeys(c.keys);
        EXPECT_EQ(box->bCloseRequested, c.bClosesAtOnce);
        EXPECT_EQ(item->capturedKey, c.keys.size() == 2 ? 30 : c.keys[0]);
        EXPECT_EQ(rig.config().keyBindings[Cfg::KEY_ALT_FIRE][1], 29);
        rig.frame();
        EXPECT_TRUE(c.bClosesAtOnce ? watch.get() == nullptr : box->bCloseRequested);
        rig.frame();
        EXPECT_EQ(watch.get(), nullptr);
        EXPECT_EQ(rig.active(), screen);
        EXPECT_EQ(rig.config().keyBindings[Cfg::KEY_ALT_FIRE][1], c.bound);
        // Escape is kept until the next box; a taken code returns to 0.
        EXPECT_EQ(item->capturedKey, c.keys[0] == DIK_ESCAPE ? 1 : 0);
        rig.backKey();
        ASSERT_EQ(rig.active(), nullptr);
    }
}

// A click in the box closes it with the binding unchanged; the next box
// starts again from 0.
TEST(KeyCapture, ClickCancelsAndTheNextBoxStartsFromNothing) {
    ControlsScreenRig rig;
    auto* screen = rig.show(new ContextKeyboardPlayer1());
    MenuKeyBinding* item = screen->pBindingItems[KEY_ROW_UP];
    ContextKeyCapture* box = rig.openCapture(screen, item);
    ASSERT_NE(box, nullptr);
    rig.clickAt(box, 0.0f, 0.0f);
    rig.frame();
    EXPECT_TRUE(box->bCloseRequested);
    rig.frame();
    rig.frame();
    EXPECT_EQ(rig.active(), screen);
    EXPECT_EQ(rig.config().keyBindings[Cfg::KEY_UP][0], 200);

    // Escape leaves 1 in the item until the next box.
    rig.capture(screen, item, {DIK_ESCAPE});
    EXPECT_EQ(item->capturedKey, 1);
    ASSERT_NE(rig.openCapture(screen, item), nullptr);
    EXPECT_EQ(item->capturedKey, 0);
}

// One pool: a new code leaves every other binding of both players, keyboard
// and joystick and the chat key, and nothing else.
TEST(KeyCapture, TheNewCodeLeavesEveryOtherBindingAndNothingElse) {
    using R = ControlsScreenRig;
    enum Screen { KEYBOARD, PLAYER1, PLAYER2 };
    struct Change {
        int index;
        int code;
    };
    struct Case {
        const char* name;
        Screen screen;
        int item;  // on a mapping screen; the chat item otherwise
        int code;
        std::vector<Change> changes;
    };
    const Case cases[] = {
        {"player 2 Move up to the up arrow",
         PLAYER2,
         KEY_ROW_UP,
         200,
         {{R::key(Cfg::KEY_UP, 1), 200}, {R::key(Cfg::KEY_UP, 0), 0}}},
        {"player 2 Missile to joystick 1 button 0",
         PLAYER2,
         KEY_ROW_MISSILE,
         272,
         {{R::key(Cfg::KEY_MISSILE, 1), 272}, {R::joy(Cfg::JOY_FIRE, 0), 0}}},
        {"In-game chat to M", KEYBOARD, 0, DIK_M, {{R::CHAT, 50}, {R::key(Cfg::KEY_ALT_FIRE, 0), 0}}},
        {"player 1 Missile to its own Enter", PLAYER1, KEY_ROW_MISSILE, DIK_RETURN, {}},
        {"player 2 fire to player 2's joystick fire",
         PLAYER2,
         KEY_ROW_FIRE,
         320,
         {{R::key(Cfg::KEY_FIRE, 1), 320}, {R::joy(Cfg::JOY_FIRE, 1), 0}}},
        {"Escape", PLAYER1, KEY_ROW_UP, DIK_ESCAPE, {}},
    };
    // One rig: each row starts from the defaults on a fresh screen.
    ControlsScreenRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.config().setDefaults();
        std::vector<int> expected = rig.bindingSet();
        ASSERT_EQ(expected.size(), 26u);
        for (const Change& change : c.changes) expected[static_cast<size_t>(change.index)] = change.code;

        ContextMenu* screen = nullptr;
        MenuKeyBinding* item = nullptr;
        if (c.screen == KEYBOARD) {
            auto* keyboard = rig.show(new ContextKeyboardSettings());
            screen = keyboard;
            item = keyboard->pChatItem;
        } else {
            ContextKeyboardMapping* mapping = c.screen == PLAYER1
                                                  ? static_cast<ContextKeyboardMapping*>(new ContextKeyboardPlayer1())
                                                  : new ContextKeyboardPlayer2();
            rig.show(mapping);
            screen = mapping;
            item = mapping->pBindingItems[c.item];
        }
        rig.capture(screen, item, {c.code});
        EXPECT_EQ(rig.active(), screen);
        EXPECT_EQ(rig.bindingSet(), expected);
        rig.backKey();
        ASSERT_EQ(rig.active(), nullptr);
    }
}

// A binding names only a code of the table: 0 and codes outside show empty.
TEST(KeyCapture, ValueIsTheKeyNameOfACodeInTheTable) {
    ControlsScreenRig rig;
    int32_t code = 0;
    MenuKeyBinding item(L"Move up", L"", &code, 0.0f, 0.0f, 0.0f);
    const struct {
        int32_t code;
        const wchar_t* name;
    } cases[] = {
        {0, L""},   {1, L"Esc"}, {57, L"Space"},  {272, L"(1) JOYBUTTON0"}, {455, rig.in().keyNames[455].c_str()},
        {456, L""}, {-1, L""},   {INT32_MIN, L""}};
    for (const auto& c : cases) {
        code = c.code;
        EXPECT_EQ(item.getValueText(), c.name) << c.code;
    }
    EXPECT_FALSE(rig.in().keyNames[455].empty());
}

// In key navigation the confirm key opens the box and is then captured like
// any key; the box closes and the mapping stays on top.
TEST(KeyCapture, ConfirmKeyIsCapturedAndClicksNothing) {
    ControlsScreenRig rig;
    auto* screen = rig.show(new ContextKeyboardPlayer2());
    rig.pointAt(screen, 0.0f, 200.0f);
    rig.frame();
    // Down onto the top row (Move up); the system mouse follows the
    // pointer there, as the program's warp puts it. Then Enter down and up.
    rig.frame({DIK_DOWN});
    ASSERT_EQ(ContextMenu::menuNavigationMode, ContextMenu::NAVIGATION_KEYS);
    const Vector pointer = rig.in().pointer;
    rig.in().setMousePosition(static_cast<int>(pointer.x), 480 - static_cast<int>(pointer.y));
    rig.frame();
    rig.frame({DIK_RETURN});
    rig.frame();
    rig.frame();
    rig.frame();
    auto* box = dynamic_cast<ContextKeyCapture*>(rig.active());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, L"Move up");
    rig.frame({DIK_RETURN});
    rig.frame();
    for (int i = 0; i < 5; ++i) rig.frame();
    EXPECT_EQ(rig.active(), screen);
    EXPECT_EQ(rig.config().keyBindings[Cfg::KEY_UP][1], DIK_RETURN);
    EXPECT_EQ(rig.config().keyBindings[Cfg::KEY_MISSILE][0], 0);
}
