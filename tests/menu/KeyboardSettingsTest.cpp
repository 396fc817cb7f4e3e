// The keyboard settings and the two players' key mappings: items, places
// and the English key names of the defaults; the fixed keys shown but out
// of reach; the chat key taken by a player's key; the way back.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/OqaInput.h"
#include "engine/core/object/ObjectReference.h"
#include "fx/TextLabel.h"
#include "menu/ContextControls.h"
#include "menu/ContextKeyboardPlayer1.h"
#include "menu/ContextKeyboardPlayer2.h"
#include "menu/ContextKeyboardSettings.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuKeyBinding.h"
#include "menu/MenuTextChoice.h"
#include "support/ControlsScreenRig.h"

namespace {

using Cfg = GameConfiguration;

}  // namespace

// The screen is only constructed, not shown, so everything checked here must already be in place
// when the constructor returns.
TEST(KeyboardSettings, ItemsPlacesAndTheFixedKeys) {
    ControlsScreenRig rig;
    ContextKeyboardSettings screen;
    EXPECT_TRUE(screen.bDeleteOnClose);
    EXPECT_EQ(screen.pBefore, rig.global->menuBackground);
    EXPECT_EQ(screen.pTitle->text, L"Keyboard");
    struct Case {
        MenuItem* item;
        const wchar_t* caption;
        const wchar_t* tooltip;
        Vector position;
        float width;
    };
    // The rows stand in navigation order, because the loop below uses one index both for this
    // table and for getNavigationItem(). Moving a row here without moving the item in the screen
    // fails the test.
    const Case cases[] = {
        {screen.pSensitivityItem, L"Sensitivity", L"Selects the sensitivity of spaceship controls", {0, 100, 0}, 192},
        {screen.pChatItem, L"In-game chat", L"", {0, 50, 0}, 192},
        {screen.pPlayer1Button, L"Player 1 Controls", L"", {0, -150, 0}, 256},
        {screen.pPlayer2Button, L"Player 2 Controls", L"", {0, -200, 0}, 256},
        {screen.pBackButton, L"\t  Back", L"", {-305, -200, 0}, 160},
    };
    // Key navigation never stops on the fixed rows.
    ASSERT_EQ(screen.countNavigationItems(), 5);
    for (int i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(screen.getNavigationItem(i), c.item);
        EXPECT_EQ(c.item->caption, c.caption);
        EXPECT_EQ(c.item->tooltip, c.tooltip);
        EXPECT_EQ(c.item->position, c.position);
        EXPECT_EQ(c.item->getFrameWidth(), c.width);
    }
    // The item must hold the address of the configuration field, not a copy of its value, so that
    // a change made on the screen lands directly in the configuration. The same goes for the chat
    // key's pBinding below.
    EXPECT_EQ(screen.pSensitivityItem->pValue, &rig.config().steeringSensitivity);
    EXPECT_EQ(screen.pSensitivityItem->getValueText(), L"Medium");
    EXPECT_EQ(screen.pChatItem->pBinding, &rig.config().chatKey);
    EXPECT_EQ(screen.pChatItem->getValueText(), L"T");

    // A fixed row is made of two objects: a disabled menu item for the caption, and a separate
    // text label for the key names.
    struct Fixed {
        MenuItem* item;
        TextLabel* keys;
        const wchar_t* caption;
        const wchar_t* hint;
        const wchar_t* keyText;
        float y;
    };
    // The heights 0 and -50 continue the 50-unit steps of the column, below Sensitivity at 100 and
    // the chat key at 50.
    const Fixed fixed[] = {
        {screen.pInGameMenuItem, screen.pInGameMenuKey, L"In-game menu",
         L"Bring up menu while playing (can't be changed)", L"Esc", 0},
        {screen.pEmergencyItem, screen.pEmergencyKeys, L"Emergency stop",
         L"Immediately stops any game in progress (can't be changed)", L"Ctrl-Alt-X", -50},
    };
    for (const Fixed& f : fixed) {
        SCOPED_TRACE(f.y);
        ASSERT_NE(f.item, nullptr);
        // Being left out of the navigation list does not detach the row: it is still a child of
        // the screen.
        EXPECT_EQ(f.item->parent, static_cast<BasicLink*>(&screen));
        EXPECT_TRUE(f.item->bItemDisabled);
        EXPECT_EQ(f.item->caption, f.caption);
        // The hint belongs in disabledTooltip, since the item is disabled; the selectable items
        // above are checked through tooltip instead.
        EXPECT_EQ(f.item->disabledTooltip, f.hint);
        EXPECT_EQ(f.item->position, Vector(0, f.y, 0));
        EXPECT_EQ(f.item->getFrameWidth(), 192.0f);
        ASSERT_NE(f.keys, nullptr);
        EXPECT_EQ(f.keys->text, f.keyText);
        EXPECT_EQ(f.keys->font, rig.global->fontMedium);
        EXPECT_EQ(f.keys->color, 0xFF805900u);
        EXPECT_EQ(f.keys->bShadow, 0);
        // Both bits of the mask, 0x10 and 0x04, must be set; comparing with the mask rather than
        // with zero rejects a label that has just one of them. Other flag bits are left open.
        EXPECT_EQ(f.keys->flags & 0x14, 0x14);
        EXPECT_EQ(f.keys->position, Vector(0, f.y, 0));
    }
}

// The name beside In-game menu is the key-name entry of code 1.
TEST(KeyboardSettings, EscapeNameIsTheKeyNameEntry) {
    ControlsScreenRig rig;
    // The entry is replaced before the screen is built, and with a name other than the default
    // "Esc", so a label with fixed text would fail.
    rig.in().keyNames[DIK_ESCAPE] = L"Echap";
    ContextKeyboardSettings screen;
    EXPECT_EQ(screen.pInGameMenuKey->text, L"Echap");
}

// Hovering a fixed row shows its hint; pressing it does nothing.
TEST(KeyboardSettings, FixedRowsHoverButDoNothing) {
    ControlsScreenRig rig;
    auto* screen = rig.show(new ContextKeyboardSettings());
    // Taken before any press and compared after both rows were tried, so a binding changed by
    // either press shows up at the end.
    const std::vector<int> before = rig.bindingSet();
    for (MenuItem* item : {screen->pInGameMenuItem, screen->pEmergencyItem}) {
        SCOPED_TRACE(std::string(item->caption.begin(), item->caption.end()));
        rig.pointAt(screen, item->position.x, item->position.y);
        rig.frame();
        EXPECT_TRUE(item->bHovered);
        rig.tap(screen, item);
        rig.frame();
        EXPECT_EQ(rig.active(), screen);
        EXPECT_FALSE(item->takeClicked());
        EXPECT_EQ(item->clickPulse, 0.0f);
    }
    EXPECT_EQ(rig.bindingSet(), before);
}

// "Sensitivity" at Maximum stays there.
TEST(KeyboardSettings, SensitivityStopsAtMaximum) {
    ControlsScreenRig rig;
    // One step below the top, set before the screen is built. The first click raises 3 to 4, and
    // the second must neither pass 4 nor wrap round to the lowest setting.
    rig.config().steeringSensitivity = 3;
    auto* screen = rig.show(new ContextKeyboardSettings());
    for (const wchar_t* shown : {L"Maximum", L"Maximum"}) {
        // The item is centred on x = 0 and 192 wide, reaching from -96 to 96, so x = 72 hits its
        // right-hand part, where a click raises the value.
        rig.clickAt(screen, 72.0f, 100.0f);
        rig.frame();
        rig.frame();
        EXPECT_EQ(screen->pSensitivityItem->getValueText(), shown);
    }
    EXPECT_EQ(rig.config().steeringSensitivity, 4);
}

TEST(KeyboardMapping, DefaultsReadInEnglish) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must capture nothing and must name
        // the base pointer as their return type; a deduced derived pointer type would not convert.
        ContextKeyboardMapping* (*make)();
        const wchar_t* title;
        std::vector<std::wstring> keys;
    };
    ControlsScreenRig rig;
    // The arrow names are taken from the input service's own table, so the expected texts follow
    // it instead of repeating the icon characters.
    const std::wstring up = rig.in().keyNames[DIK_UP], down = rig.in().keyNames[DIK_DOWN],
                       left = rig.in().keyNames[DIK_LEFT], right = rig.in().keyNames[DIK_RIGHT];
    // The arrow keys are named by one icon character each.
    for (const std::wstring& arrow : {up, down, left, right}) EXPECT_EQ(arrow.size(), 1u);
    const Case cases[] = {
        {"player 1",
         []() -> ContextKeyboardMapping* { return new ContextKeyboardPlayer1(); },
         L"Player 1 Controls",
         {up, down, left, right, L"Space", L"M", L"Enter"}},
        {"player 2",
         []() -> ContextKeyboardMapping* { return new ContextKeyboardPlayer2(); },
         L"Player 2 Controls",
         {L"W", L"S", L"A", L"D", L"Shift", L"Ctrl", L"Alt"}},
    };
    const wchar_t* captions[] = {L"Move up",      L"Move down",      L"Move left", L"Move right",
                                 L"Primary fire", L"Satellite fire", L"Missile"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContextKeyboardMapping* screen = c.make();
        EXPECT_EQ(screen->pTitle->text, c.title);
        EXPECT_TRUE(screen->bDeleteOnClose);
        EXPECT_EQ(screen->pBefore, rig.global->menuBackground);
        // Seven binding rows and the back button. The check stops the test before the indices 0 to
        // 7 are used on a shorter list.
        ASSERT_EQ(screen->countNavigationItems(), 8);
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            MenuKeyBinding* item = screen->pBindingItems[i];
            EXPECT_EQ(screen->getNavigationItem(i), item);
            // Compares the exact class, so an item of a class derived from MenuKeyBinding would
            // fail too.
            EXPECT_EQ(typeid(*item), typeid(MenuKeyBinding));
            EXPECT_EQ(item->caption, captions[i]);
            EXPECT_EQ(item->tooltip, L"");
            // Row 0 stands at 150 and each row is 50 lower: row 3 is at 0 and row 6 at -150, which
            // leaves -200 for the back button.
            EXPECT_EQ(item->position, Vector(0.0f, 150.0f - 50.0f * static_cast<float>(i), 0.0f));
            EXPECT_EQ(item->getFrameWidth(), 192.0f);
            EXPECT_EQ(item->getValueText(), c.keys[static_cast<size_t>(i)]);
        }
        EXPECT_EQ(screen->getNavigationItem(7), screen->pBackButton);
        EXPECT_EQ(screen->pBackButton->position, Vector(-305.0f, -200.0f, 0.0f));
        // The screen was never put on the stack, so nothing closes it and the test has to delete
        // it.
        delete screen;
    }
}

// Player 1's Missile takes T from the chat key, which then shows empty.
TEST(KeyboardMapping, TheChatKeyTakenLeavesInGameChatEmpty) {
    ControlsScreenRig rig;
    auto* settings = rig.show(new ContextKeyboardSettings());
    rig.tap(settings, settings->pPlayer1Button);
    rig.frame();
    // The cast gives null if another screen is active, and the check after it stops the test
    // before the pointer is used.
    auto* mapping = dynamic_cast<ContextKeyboardPlayer1*>(rig.active());
    ASSERT_NE(mapping, nullptr);
    rig.capture(mapping, mapping->pBindingItems[KEY_ROW_MISSILE], {DIK_T});
    // 20 is the key code of DIK_T. The configuration is indexed by KEY_MISSILE and the screen's
    // rows by KEY_ROW_MISSILE; the two must not be mixed up.
    EXPECT_EQ(rig.config().keyBindings[Cfg::KEY_MISSILE][0], 20);
    EXPECT_EQ(mapping->pBindingItems[KEY_ROW_MISSILE]->getValueText(), L"T");
    rig.backKey();
    EXPECT_EQ(rig.active(), settings);
    // Zero stands for no key, and its text is empty. The settings screen was built while the key
    // was still T, so its item must read the configuration anew rather than keep the old name.
    EXPECT_EQ(rig.config().chatKey, 0);
    EXPECT_EQ(settings->pChatItem->getValueText(), L"");
}

// Back walks player 2's mapping, the keyboard settings, then the controls menu.
TEST(KeyboardMapping, BackWalksMappingKeyboardControls) {
    ControlsScreenRig rig;
    auto* controls = rig.show(new ContextControls());
    rig.tap(controls, controls->pKeyboardButton);
    rig.frame();
    auto* settings = dynamic_cast<ContextKeyboardSettings*>(rig.active());
    ASSERT_NE(settings, nullptr);
    rig.tap(settings, settings->pPlayer2Button);
    rig.frame();
    auto* mapping = dynamic_cast<ContextKeyboardPlayer2*>(rig.active());
    ASSERT_NE(mapping, nullptr);
    rig.tap(mapping, mapping->pBackButton);
    rig.frame();
    // Compared with the pointer from before, so the screen that was left must come back, not a new
    // one of the same class. The mapping is deleted on closing and must not be used from here on.
    EXPECT_EQ(rig.active(), settings);
    rig.tap(settings, settings->pBackButton);
    rig.frame();
    EXPECT_EQ(rig.active(), controls);
}
