// The gameplay options: four check boxes on the configuration's flags,
// their texts and rows, the fresh values, a tap toggling one flag alone,
// and every toggle kept when the back key leaves the screen.
#include "menu/ContextGameplayOptions.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "app/Global.h"
#include "engine/core/object/ObjectReference.h"
#include "fx/TextLabel.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuValueItem.h"
#include "support/SettingsScreenRig.h"

namespace {

// Both tests are driven by one table whose rows hold member pointers instead of objects, so the
// same row can be applied to whichever screen and configuration a test has just built. The first
// test checks a freshly built screen against the table; the second taps the boxes in table order
// and follows the flags through closing and reopening.
struct Row {
    const char* name;
    MenuValueItem* ContextGameplayOptions::*item;
    bool GameConfiguration::*flag;
    const wchar_t* caption;
    const wchar_t* tooltip;
    float y;
    bool bFresh;
};
// Row order matters: a row's index is also its expected navigation index, and the toggle test taps
// in this order.
const Row ROWS[] = {
    {"tutorial", &ContextGameplayOptions::pTutorialItem, &GameConfiguration::bTutorialHints, L"In-game help",
     L"Show game instructions and tips as you play", 75.0f, true},
    {"satellite auto-fire", &ContextGameplayOptions::pSatelliteAutoFireItem, &GameConfiguration::bSatelliteAutofire,
     L"Satellite auto-fire", L"Satellites will fire together with your main weapon", 25.0f, false},
    {"mission progress", &ContextGameplayOptions::pMissionProgressItem, &GameConfiguration::bShowMissionProgress,
     L"Show mission progress", L"Show mission progress screen during cutscenes", -25.0f, true},
    {"allow cheats", &ContextGameplayOptions::pAllowCheatsItem, &GameConfiguration::bAllowCheats, L"Allow cheats",
     L"Enable in-game cheat keys", -75.0f, false},
};

}  // namespace

TEST(GameplayOptions, FourBoxesOnTheFlagsWithFreshValues) {
    // Declared before the screen, whose background and flag addresses come from this rig's global,
    // and so also destroyed after it.
    SettingsScreenRig rig;
    ContextGameplayOptions screen;
    EXPECT_TRUE(screen.bDeleteOnClose);
    EXPECT_EQ(screen.pBefore, rig.global->menuBackground);
    EXPECT_EQ(screen.getRuntimeClass(), &ContextMenu::classRecord);
    ASSERT_NE(screen.pTitle, nullptr);
    EXPECT_EQ(screen.pTitle->text, L"Gameplay");
    EXPECT_EQ(screen.pTitle->position, Vector(0.0f, 200.0f, 0.0f));

    // Four boxes plus the back button, which comes last at index 4.
    ASSERT_EQ(screen.countNavigationItems(), 5);
    int index = 0;
    for (const Row& r : ROWS) {
        SCOPED_TRACE(r.name);
        MenuValueItem* item = screen.*r.item;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(screen.getNavigationItem(index++), item);
        // Dereferencing gives the dynamic type, so a class derived from MenuValueItem would fail
        // here.
        EXPECT_EQ(typeid(*item).name(), typeid(MenuValueItem).name());
        EXPECT_EQ(item->caption, r.caption);
        EXPECT_EQ(item->tooltip, r.tooltip);
        EXPECT_EQ(item->position, Vector(0.0f, r.y, 0.0f));
        // Compares addresses, not values: the box must edit the configuration's own field, not a
        // copy.
        EXPECT_EQ(item->pValue, &(rig.global->config.*r.flag));
        EXPECT_EQ(*item->pValue, r.bFresh);
    }
    EXPECT_EQ(screen.getNavigationItem(4), screen.pBackButton);
    EXPECT_EQ(screen.pBackButton->position, Vector(-305.0f, -200.0f, 0.0f));
}

// A tap toggles its own flag and no other; the back key closes the screen
// and every toggle stays in the configuration.
TEST(GameplayOptions, TogglesStayAfterTheBackKey) {
    SettingsScreenRig rig;
    GameConfiguration& config = rig.global->config;
    auto* screen = rig.show(new ContextGameplayOptions());
    for (const Row& r : ROWS) {
        SCOPED_TRACE(r.name);
        rig.tap(screen, screen->*r.item);
        for (const Row& other : ROWS) {
            // Both references point into ROWS, so address order is table order. After tapping row
            // 1, rows 0 and 1 must be flipped while 2 and 3 still hold their fresh values.
            const bool bTapped = &other <= &r;
            EXPECT_EQ(config.*other.flag, bTapped ? !other.bFresh : other.bFresh) << other.name;
        }
    }
    // The reference reads null once the screen is destroyed, which shows the close deleted it; the
    // raw pointer must not be used after the back key.
    ObjectRef<Context> watch(nullptr);
    watch = screen;
    rig.backKey();
    EXPECT_EQ(watch.get(), nullptr);
    // Each box was tapped exactly once, so every flag ends as the opposite of its fresh value.
    for (const Row& r : ROWS) EXPECT_EQ(config.*r.flag, !r.bFresh) << r.name;

    // A new screen shows the kept values.
    auto* again = rig.show(new ContextGameplayOptions());
    for (const Row& r : ROWS) EXPECT_EQ(*(again->*r.item)->pValue, !r.bFresh) << r.name;
}
