// The options menu on a screen stack: its buttons in order with their texts
// and places, in a multilanguage and a single-language installation; each
// button pushes its screen and the options come back when that closes; the
// Language button asks for a restart into the language choice, with no
// screen of its own.
#include "menu/ContextOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/object/ObjectReference.h"
#include "fx/TextLabel.h"
#include "menu/ContextControls.h"
#include "menu/ContextGameplayOptions.h"
#include "menu/ContextGraphicsOptions.h"
#include "menu/ContextHelp.h"
#include "menu/ContextNetworkWizard.h"
#include "menu/ContextSoundOptions.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "support/SettingsScreenRig.h"

namespace {

// typeid on the dereferenced object gives the class that was really built, not the pointer's
// declared type, so the tests can compare exact classes. A null pointer would make it throw, hence
// the null checks before the calls on navigation items.
std::string classOf(const OqaBase* object) { return typeid(*object).name(); }

}  // namespace

// The menu is built as a local and never pushed, so the checks see what its constructor leaves
// behind, before any frame has run.
TEST(OptionsMenu, ButtonsInOrderWithTextsPlacesAndWidths) {
    struct Item {
        const wchar_t* caption;
        float y;
        float x;
        float width;
    };
    // Rows go down in steps of 50 from 100 to -150; Help and Back share the row at -200. The space
    // behind \x0D also ends the hex escape, which would swallow a following digit or a letter from
    // A to F.
    const Item gameplay{L"Gameplay", 100, 0, 256}, controls{L"Controls", 50, 0, 256}, graphics{L"Graphics", 0, 0, 256},
        sound{L"Sound", -50, 0, 256}, wizard{L"Network Wizard", -100, 0, 256}, language{L"Language", -150, 0, 256},
        help{L"\x0D  Help", -200, 0, 160}, back{L"\t  Back", -200, -305, 160};
    struct Case {
        int singleLanguage;
        std::vector<Item> items;
    };
    // The sign decides, not zero: -1 gives eight items, 0 and 3 give seven. Without Language the
    // others keep their places, so the row at -150 stays empty.
    const Case cases[] = {
        {-1, {gameplay, controls, graphics, sound, wizard, language, help, back}},
        {0, {gameplay, controls, graphics, sound, wizard, help, back}},
        {3, {gameplay, controls, graphics, sound, wizard, help, back}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.singleLanguage);
        SettingsScreenRig rig;
        rig.engine().singleLanguage = c.singleLanguage;
        ContextOptions menu;
        EXPECT_TRUE(menu.bDeleteOnClose);
        EXPECT_FALSE(menu.bConfirmEscape);
        EXPECT_TRUE(menu.bCloseOnEscape);
        EXPECT_EQ(menu.pBefore, rig.global->menuBackground);
        EXPECT_EQ(menu.getRuntimeClass(), &ContextMenu::classRecord);
        ASSERT_NE(menu.pTitle, nullptr);
        EXPECT_EQ(static_cast<BasicLink*>(menu.pTitle), menu.firstChild);
        EXPECT_EQ(menu.pTitle->text, L"Options");
        EXPECT_EQ(menu.pTitle->position, Vector(0.0f, 200.0f, 0.0f));
        EXPECT_EQ(menu.pTitle->font, rig.global->fontLarge);
        // Masked, so only this bit is required and the label's other flags may change freely.
        EXPECT_EQ(menu.pTitle->flags & 0x10, 0x10);
        EXPECT_EQ(menu.pLanguageButton != nullptr, c.singleLanguage < 0);

        // Everything but the title is a navigation item, in this order.
        ASSERT_EQ(menu.countNavigationItems(), static_cast<int>(c.items.size()));
        for (int i = 0; i < menu.countNavigationItems(); ++i) {
            SCOPED_TRACE(i);
            auto* item = dynamic_cast<MenuItem*>(menu.getNavigationItem(i));
            ASSERT_NE(item, nullptr);
            const Item& expected = c.items[static_cast<size_t>(i)];
            EXPECT_EQ(item->caption, expected.caption);
            EXPECT_EQ(item->tooltip, L"");
            EXPECT_EQ(item->position, Vector(expected.x, expected.y, 0.0f));
            EXPECT_EQ(item->getFrameWidth(), expected.width);
            // Only the last item may be a MenuBackButton. The exact comparison also rejects a
            // class derived from the expected one, which a dynamic_cast would let through.
            const bool bBack = i + 1 == menu.countNavigationItems();
            EXPECT_EQ(classOf(item), bBack ? typeid(MenuBackButton).name() : typeid(MenuButton).name());
        }
        EXPECT_EQ(menu.getNavigationItem(0), menu.pGameplayButton);
        // Counted from the end because the Language button shifts the index: Help is item 6 of 8
        // with it and item 5 of 7 without.
        EXPECT_EQ(menu.getNavigationItem(menu.countNavigationItems() - 2), menu.pHelpButton);
        EXPECT_EQ(menu.getNavigationItem(menu.countNavigationItems() - 1), menu.pBackButton);
    }
}

// Each button pushes its own screen over the options; the back key, or the
// screen's Back button, closes it and the options are active again.
TEST(OptionsMenu, EachButtonPushesItsScreenAndItsCloseReturns) {
    struct Case {
        const char* name;
        // A pointer to member lets the table name a button before any menu exists; menu->*c.button
        // picks it later.
        MenuButton* ContextOptions::*button;
        const char* type;
        bool bByBackKey;
    };
    const Case cases[] = {
        {"gameplay", &ContextOptions::pGameplayButton, typeid(ContextGameplayOptions).name(), true},
        {"controls", &ContextOptions::pControlsButton, typeid(ContextControls).name(), false},
        {"graphics", &ContextOptions::pGraphicsButton, typeid(ContextGraphicsOptions).name(), true},
        {"sound", &ContextOptions::pSoundButton, typeid(ContextSoundOptions).name(), false},
        {"network wizard", &ContextOptions::pNetworkWizardButton, typeid(ContextNetworkWizard).name(), true},
        {"help", &ContextOptions::pHelpButton, typeid(ContextHelp).name(), false},
    };
    SettingsScreenRig rig;
    rig.engine().singleLanguage = -1;
    // One menu serves all six cases, so each case also relies on the one before it having come
    // back properly.
    auto* menu = rig.show(new ContextOptions());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.tap(menu, menu->*c.button);
        rig.frame();
        Context* pushed = rig.active();
        ASSERT_NE(pushed, menu);
        EXPECT_EQ(classOf(pushed), c.type);
        EXPECT_EQ(pushed->prev, static_cast<BasicLink*>(menu));
        // The reference reads null once the screen is destroyed, so the check after closing never
        // has to touch the raw pointer, which dangles by then.
        ObjectRef<Context> watch(nullptr);
        watch = pushed;
        if (c.bByBackKey) {
            rig.backKey();
        } else {
            // Unchecked cast: a case with bByBackKey false must name a screen derived from
            // ContextMenu.
            auto* screen = static_cast<ContextMenu*>(pushed);
            MenuBackButton* back = nullptr;
            for (int i = 0; i < screen->countNavigationItems() && !back; ++i)
                back = dynamic_cast<MenuBackButton*>(screen->getNavigationItem(i));
            ASSERT_NE(back, nullptr);
            rig.tap(screen, back);
            rig.frame();
        }
        EXPECT_EQ(watch.get(), nullptr);
        EXPECT_EQ(rig.active(), menu);
    }
    EXPECT_FALSE(bRestartRequested);
    EXPECT_FALSE(rig.stack->bMenusEnded);
}

// Language: the engine's defaultLanguage becomes -1 and the application is
// asked to restart after the frame; nothing is pushed, no message shows.
TEST(OptionsMenu, LanguageAsksForTheChoiceAgainThroughARestart) {
    SettingsScreenRig rig;
    rig.engine().singleLanguage = -1;
    // Any value but -1 would do; it proves that the button wrote the -1 found afterwards.
    rig.engine().defaultLanguage = 2;
    auto* menu = rig.show(new ContextOptions());
    ASSERT_NE(menu->pLanguageButton, nullptr);
    ASSERT_FALSE(bRestartRequested);
    rig.tap(menu, menu->pLanguageButton);
    EXPECT_EQ(rig.engine().defaultLanguage, -1);
    EXPECT_TRUE(bRestartRequested);
    EXPECT_EQ(rig.active(), menu);
    // A pushed screen has the menu as its prev, so a null next means nothing stands above the
    // menu.
    EXPECT_EQ(menu->next, nullptr);
    // The flag is global and outlives the rig; left set, it would fail later tests in the same
    // process that expect it clear.
    bRestartRequested = false;
}
