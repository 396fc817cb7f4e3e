// The joystick settings and the two players' joystick mappings: items and
// names; the dead zone handed to the input layer at every press and on the
// close; the two players kept on different joysticks when a mapping screen
// closes, not while a capture box covers it; joystick and keyboard codes in
// one pool.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OqaInput.h"
#include "fx/TextLabel.h"
#include "menu/ContextJoystickPlayer1.h"
#include "menu/ContextJoystickPlayer2.h"
#include "menu/ContextJoystickSettings.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuKeyBinding.h"
#include "menu/MenuLevelBar.h"
#include "menu/MenuTextChoice.h"
#include "support/ControlsScreenRig.h"
#include "support/MenuScreenRig.h"

namespace {

using Cfg = GameConfiguration;

// Players count from 0 here, as in the configuration arrays. The caller owns the new screen until
// it passes it to rig.show(); a test that never shows it must delete it.
ContextJoystickMapping* makeMapping(int player) {
    if (player == 0) return new ContextJoystickPlayer1();
    return new ContextJoystickPlayer2();
}

}  // namespace

TEST(JoystickSettings, DeadZoneAndThePlayerButtons) {
    ControlsScreenRig rig;
    // A local object that is never passed to rig.show(), so bDeleteOnClose is only read here and
    // never acted on. Declared after the rig, it is destroyed while the configuration it points
    // into still exists.
    ContextJoystickSettings screen;
    EXPECT_TRUE(screen.bDeleteOnClose);
    EXPECT_EQ(screen.pBefore, rig.global->menuBackground);
    EXPECT_EQ(screen.pTitle->text, L"Joystick / Gamepad");
    const MenuItem* order[] = {screen.pDeadZoneItem, screen.pPlayer1Button, screen.pPlayer2Button, screen.pBackButton};
    ASSERT_EQ(screen.countNavigationItems(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(screen.getNavigationItem(i), order[i]) << i;
    EXPECT_EQ(screen.pDeadZoneItem->caption, L"Dead zone");
    EXPECT_EQ(screen.pDeadZoneItem->position, Vector(0, 100, 0));
    // The bar edits the configuration record in place through this pointer; there is no separate
    // copy to write back.
    EXPECT_EQ(screen.pDeadZoneItem->pValue, &rig.config().joystickDeadZone);
    EXPECT_EQ(screen.pDeadZoneItem->minValue, 0);
    // The input layer gets value / 48, so the top step of 24 stands for half of the axis range.
    EXPECT_EQ(screen.pDeadZoneItem->maxValue, 24);
    EXPECT_EQ(screen.pPlayer1Button->caption, L"Player 1 Controls");
    EXPECT_EQ(screen.pPlayer1Button->position, Vector(0, 0, 0));
    EXPECT_EQ(screen.pPlayer2Button->caption, L"Player 2 Controls");
    EXPECT_EQ(screen.pPlayer2Button->position, Vector(0, -50, 0));
}

TEST(JoystickMapping, ItemsAndNamesWithoutDevices) {
    struct Case {
        int player;
        const wchar_t* title;
        const wchar_t* joystick;
        std::vector<std::wstring> buttons;
    };
    // Stored joystick numbers start at 0 and are shown plus one: player 1 starts on 0, shown as
    // (1), and player 2 on 1, shown as (2). The button names carry the same prefix.
    const Case cases[] = {
        {0,
         L"Player 1 Controls",
         L"(1) --",
         {L"(1) JOYBUTTON0", L"(1) JOYBUTTON1", L"(1) JOYBUTTON2", L"(1) JOYBUTTON7"}},
        {1,
         L"Player 2 Controls",
         L"(2) --",
         {L"(2) JOYBUTTON0", L"(2) JOYBUTTON1", L"(2) JOYBUTTON2", L"(2) JOYBUTTON7"}},
    };
    const wchar_t* captions[] = {L"Primary fire", L"Satellite fire", L"Missile", L"In-game menu"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        ControlsScreenRig rig;
        ContextJoystickMapping* screen = makeMapping(c.player);
        EXPECT_EQ(screen->pTitle->text, c.title);
        EXPECT_EQ(screen->joystickNames, (std::vector<std::wstring>{L"(1) --", L"(2) --", L"(3) --", L"(4) --"}));
        ASSERT_EQ(screen->countNavigationItems(), 6);
        EXPECT_EQ(screen->getNavigationItem(0), screen->pJoystickItem);
        EXPECT_EQ(screen->pJoystickItem->caption, L"Joystick");
        EXPECT_EQ(screen->pJoystickItem->position, Vector(0, 100, 0));
        // Each screen edits only its own player's entry. The highest value is 3 because the four
        // names are indexed from 0.
        EXPECT_EQ(screen->pJoystickItem->pValue, &rig.config().joystickNumbers[c.player]);
        EXPECT_EQ(screen->pJoystickItem->maxValue, 3);
        EXPECT_EQ(screen->pJoystickItem->getValueText(), c.joystick);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            MenuKeyBinding* item = screen->pBindingItems[i];
            // Item 0 is the joystick choice, so binding row i is navigation item i + 1, and Back
            // follows the four rows as item 5.
            EXPECT_EQ(screen->getNavigationItem(i + 1), item);
            EXPECT_EQ(item->caption, captions[i]);
            EXPECT_EQ(item->position, Vector(0.0f, -50.0f * static_cast<float>(i), 0.0f));
            EXPECT_EQ(item->getFrameWidth(), 192.0f);
            EXPECT_EQ(item->getValueText(), c.buttons[static_cast<size_t>(i)]);
        }
        EXPECT_EQ(screen->getNavigationItem(5), screen->pBackButton);
        // This screen was never shown, so nothing else frees it. It goes before the rig whose
        // configuration it points into.
        delete screen;
    }
}

// A device names itself: a colour mark and control characters are dropped,
// the name is cut to 64 characters, and it shows plain.
TEST(JoystickMapping, DeviceNameShowsPlain) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) GTEST_SKIP() << SDL_GetError();
    // Cleans up on every way out, including the skips below. The device is detached while SDL's
    // joystick part is still running; that part counts its starts, so it is quit repeatedly until
    // it reports being off.
    struct Scope {
        int device = -1;
        ~Scope() {
            if (device >= 0) SDL_JoystickDetachVirtual(device);
            while (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        }
    } scope;
    // A real joystick would take the first slot, and the checks below expect the virtual one
    // there.
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a joystick is attached";
    const std::string longTail(70, 'x');
    const std::string name = "\x1E{ff0000}Pad\x01" + longTail;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 2;
    desc.nbuttons = 4;
    desc.name = name.c_str();
    scope.device = SDL_JoystickAttachVirtualEx(&desc);
    if (scope.device < 0) GTEST_SKIP() << SDL_GetError();
    {
        MenuScreenRig rig("[OqaInput]\n");
        rig.global->menuBackground = new Context();
        ContextJoystickPlayer1 screen;
        // The 64 characters count the cleaned name without the "(1) " prefix. "{ff0000}Pad" takes
        // 11 of them, which leaves room for 53 of the 70 x's. The braces remain as ordinary text
        // because the mark before them is gone.
        const std::wstring shown = L"(1) {ff0000}Pad" + std::wstring(64 - 11, L'x');
        EXPECT_EQ(screen.joystickNames[0], shown);
        EXPECT_EQ(screen.joystickNames[1], L"(2) --");
        EXPECT_EQ(screen.pJoystickItem->getValueText(), shown);
    }
}

// Closing a mapping screen moves the other player off a shared joystick;
// a capture box covering it settles nothing.
TEST(JoystickMapping, ClashSettledWhenTheMappingCloses) {
    // The pairs hold both players' joystick numbers: at the start, after one press on an arrow,
    // and after the screen closes. A positive arrow is the right one and adds 1, a negative one is
    // the left and takes 1 away.
    struct Case {
        const char* name;
        int player;
        int start[2];
        float arrow;
        bool bCaptureBetween;
        int chosen[2];
        int closed[2];
    };
    // The player whose screen closes keeps the choice and the other moves one up, wrapping after
    // 3. With {0, 1}, player 1 steps to 1 and player 2 is moved to 2; with {2, 3}, player 1 steps
    // to 3 and player 2 wraps to 0.
    const Case cases[] = {
        {"player 1 takes 2", 0, {0, 1}, 104, false, {1, 1}, {1, 2}},
        {"shared 4", 0, {2, 3}, 104, false, {3, 3}, {3, 0}},
        {"player 2 takes 1", 1, {0, 1}, -104, false, {0, 0}, {1, 0}},
        {"a capture box between", 0, {0, 1}, 104, true, {1, 1}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlsScreenRig rig;
        int32_t* numbers = rig.config().joystickNumbers;
        numbers[0] = c.start[0];
        numbers[1] = c.start[1];
        ContextJoystickMapping* screen = rig.show(makeMapping(c.player));
        rig.clickAt(screen, c.arrow, 100.0f);
        rig.frame();
        rig.frame();
        // While the screen is open both players may share a joystick, so stepping past the other's
        // number disturbs nobody.
        EXPECT_EQ(numbers[0], c.chosen[0]);
        EXPECT_EQ(numbers[1], c.chosen[1]);
        if (c.bCaptureBetween) {
            // The capture box opens over the mapping screen and goes away again. Being covered and
            // uncovered must not count as a close, so the shared number has to survive it.
            rig.capture(screen, screen->pBindingItems[JOY_ROW_MISSILE], {DIK_ESCAPE});
            EXPECT_EQ(rig.active(), screen);
            EXPECT_EQ(numbers[0], c.chosen[0]);
            EXPECT_EQ(numbers[1], c.chosen[1]);
        }
        rig.backKey();
        EXPECT_EQ(numbers[0], c.closed[0]);
        EXPECT_EQ(numbers[1], c.closed[1]);
    }
}

// Every press on the dead zone hands it to the input layer at once; the
// close hands it over once more.
TEST(JoystickSettings, DeadZoneActsAtOnceAndOnTheClose) {
    struct Case {
        int start;
        float arrow;
        int value;
        double deadZone;
    };
    // The expected dead zone is value / 48: 5 gives 5/48 and 24 gives 0.5. The last case presses
    // right at the upper end, where the value stays at 24 but is still handed over.
    const Case cases[] = {{4, 104, 5, 5.0 / 48}, {1, -104, 0, 0.0}, {23, 104, 24, 0.5}, {24, 104, 24, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ControlsScreenRig rig;
        rig.config().joystickDeadZone = c.start;
        // A value that none of the cases expects, so a press that failed to reach the input layer
        // would show.
        rig.in().joystickDeadZone = 0.2;
        auto* screen = rig.show(new ContextJoystickSettings());
        rig.clickAt(screen, c.arrow, 100.0f);
        rig.frame();
        EXPECT_EQ(rig.config().joystickDeadZone, c.value);
        EXPECT_DOUBLE_EQ(rig.in().joystickDeadZone, c.deadZone);
        rig.frame();
        // The close applies the record once more.
        rig.config().joystickDeadZone = 12;
        rig.backKey();
        EXPECT_EQ(rig.active(), nullptr);
        // 12 / 48 = 0.25. The 12 was written straight into the record without a press, so only the
        // close can have passed it on.
        EXPECT_DOUBLE_EQ(rig.in().joystickDeadZone, 0.25);
    }
}

// With the default dead zone (5 of 24) an axis at 0.10 reads 0 and one at
// 0.5 reads (0.5 - 5/48) / (1 - 5/48).
TEST(JoystickSettings, DefaultDeadZoneOnTheAxis) {
    ControlsScreenRig rig;
    EXPECT_EQ(rig.config().joystickDeadZone, 5);
    auto* screen = rig.show(new ContextJoystickSettings());
    // Starting from 6 makes the step back to 5 a real press, which is what hands 5/48 to the input
    // layer before the axis is read.
    rig.config().joystickDeadZone = 6;
    rig.clickAt(screen, -104.0f, 100.0f);
    rig.frame();
    ASSERT_EQ(rig.config().joystickDeadZone, 5);
    OqaInput& in = rig.in();
    // Claims one joystick so that the axis values written by hand are read with no device
    // attached; the count goes back to 0 at the end.
    in.joystickCount = 1;
    // 3277 / 32768 is about 0.100, just under 5/48 = 0.104, so it reads exactly 0. 16384 is 0.5,
    // and (0.5 - 0.1042) / 0.8958 gives 0.442.
    in.axisX[0] = 3277;
    EXPECT_EQ(in.getJoystickAnalogue(0).x, 0.0f);
    in.axisX[0] = 16384;
    EXPECT_NEAR(in.getJoystickAnalogue(0).x, 0.442, 5e-4);
    in.joystickCount = 0;
}

// A keyboard key bound as joystick primary fire leaves the keyboard rows; a
// joystick 1 button pressed on player 2's screen is player 2's.
TEST(JoystickMapping, OnePoolWithTheKeyboardAndAbsoluteButtons) {
    ControlsScreenRig rig;
    auto* first = rig.show(makeMapping(0));
    rig.capture(first, first->pBindingItems[JOY_ROW_FIRE], {DIK_M});
    // The second index of the joystick bindings is the player. The key goes to player 1's fire and
    // the keyboard slot checked next is empty, since one code may serve only one binding across
    // both tables.
    EXPECT_EQ(rig.config().joystickBindings[Cfg::JOY_FIRE][0], DIK_M);
    EXPECT_EQ(rig.config().keyBindings[Cfg::KEY_ALT_FIRE][0], 0);
    EXPECT_EQ(first->pBindingItems[JOY_ROW_FIRE]->getValueText(), L"M");
    rig.backKey();

    auto* second = rig.show(makeMapping(1));
    // Code 275 is button 3 of the first joystick, while player 2 is set to the second. The binding
    // keeps the joystick that was pressed, hence "(1)" in its name, and player 2's chosen joystick
    // stays at 1.
    rig.capture(second, second->pBindingItems[JOY_ROW_SATELLITE], {275});
    EXPECT_EQ(rig.config().joystickBindings[Cfg::JOY_ALT_FIRE][1], 275);
    EXPECT_EQ(rig.config().joystickNumbers[1], 1);
    EXPECT_EQ(second->pBindingItems[JOY_ROW_SATELLITE]->getValueText(), L"(1) JOYBUTTON3");
}
