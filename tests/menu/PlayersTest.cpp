// The player list and the main menu's greeting: the list's panel and
// buttons, Add and Delete enabled by the number of profiles, Delete after a
// Yes and which profile is current afterwards, the row bands a press selects,
// the rows' colours and marker in both reading orders, the rows as
// navigation points; the greeting's text and hover band, the list it opens,
// the name entry it forces while the current slot is empty, its hint by
// input mode; then a headless frame of the list from the data set, read
// back, checked where the rows stand and saved for review.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/FontQuad.h"
#include "fx/FrameSkin.h"
#include "fx/TextLabel.h"
#include "menu/ContextManager.h"
#include "menu/ContextMenuBackground.h"
#include "menu/ContextMenu.h"
#include "menu/ContextMessageBox.h"
#include "menu/ContextNameEntry.h"
#include "menu/ContextPlayers.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuPanel.h"
#include "menu/MenuPlayerSelector.h"
#include "menu/MenuProfileList.h"
#include "support/GraphicsScene.h"
#include "support/MenuFrameRig.h"
#include "support/MenuRig.h"
#include "support/MenuScreenRig.h"
#include "support/TempHome.h"

namespace {

constexpr uint32_t PLAYERS_WHITE = 0xFFFFFFFFu;
// Blue is the F0 byte and green the A8 byte, 240 and 168, with red at 0; the frame test's
// lightBlue ranges are set around these values.
constexpr uint32_t PLAYERS_LIGHT_BLUE = 0xFFF0A800u;

// The profiles' names in slot order, up to the first empty slot.
std::vector<std::wstring> listedProfileNames() {
    // Stopping at the first empty slot makes a gap visible: if deleting Bea from Ace, Bea, Cyd
    // left slot 1 empty, the result would be Ace alone instead of Ace, Cyd.
    std::vector<std::wstring> names;
    for (int slot = 0; slot < ProfileManager::NUM_PROFILES && GLOBAL->profiles.isProfileUsed(slot); ++slot)
        names.push_back(GLOBAL->profiles.getProfileName(slot));
    return names;
}

// Profiles made in order, then the given one current.
void makePlayerProfiles(const std::vector<std::wstring>& names, int current) {
    // The current slot is set last, so the result does not depend on what adding does to it. It
    // may be a slot no profile uses, such as 2 with two names, which the selector tests need.
    for (const std::wstring& name : names) GLOBAL->profiles.addProfile(name);
    GLOBAL->profiles.setCurrentProfile(current);
}

// A menu screen standing for the one beneath the list, holding the greeting
// at its origin when asked.
struct PlayersStage {
    // Declared first, so the rig is complete before the host and the selector are built. Both are
    // raw pointers that the stage never deletes itself; the host is handed to the stack with
    // bDeleteOnClose set.
    MenuRig rig;
    ContextMenu* host = new ContextMenu();
    MenuPlayerSelector* selector = nullptr;

    explicit PlayersStage(bool bWithSelector = false) {
        host->bDeleteOnClose = true;
        // The main menu asks before it closes; here it just stays.
        host->bCloseOnEscape = false;
        // The selector forces a name entry while the current slot is empty, so it is added only
        // for the tests that want it; the list's tests then have nothing else pushing screens.
        if (bWithSelector) {
            selector = new MenuPlayerSelector();
            host->addItem(selector, false);
        }
        rig.stack->push(host);
    }

    // The list pushed over the host and made active.
    ContextPlayers* openList() {
        // The stack takes the list over, and the returned pointer is good only until the list
        // closes. The frame makes the list active, which callers rely on before they tap it. A
        // second call puts another list above the first.
        auto* list = new ContextPlayers();
        rig.stack->push(list);
        rig.frame();
        return list;
    }

    // A touch down and up at the world point of the screen, and one frame more.
    void tap(Context* screen, float x, float y) {
        // Callers look at the stack and the profiles straight after this, so the frames a press
        // needs to take effect are run here.
        rig.clickAt(screen, x, y);
        rig.frame();
        rig.frame();
    }
};

}  // namespace

TEST(ContextPlayers, PanelThreeButtonsAndTheRowsLastInTheNavigationOrderInBothReadingOrders) {
    for (int rightToLeft : {0, 1}) {
        SCOPED_TRACE(rightToLeft);
        PlayersStage stage;
        // Set before openList, because the list has to be built under the reading order that is
        // being checked.
        stage.rig.language.rightToLeft = rightToLeft;
        makePlayerProfiles({L"Ace"}, 0);
        ContextPlayers* list = stage.openList();
        EXPECT_TRUE(list->bDeleteOnClose);
        EXPECT_TRUE(list->bCloseOnEscape);
        // The options menu has the shared background here; the list has none, and the frame test
        // finds the menu beneath still showing through its panel.
        EXPECT_EQ(list->pBefore, nullptr);

        MenuPanel* panel = list->pPanel;
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->parent, list);
        EXPECT_EQ(panel->title, L"Players");
        // The skin's image is compared by address with the resource manager's own entry, so an
        // equal copy loaded separately would not pass.
        EXPECT_EQ(static_cast<FrameSkin*>(panel->pSkin)->source, stage.rig.resources.find(L"gui-game-panel:2", false));
        EXPECT_EQ(panel->pSkin->size.width, 640.0f);
        EXPECT_EQ(panel->pSkin->size.height, 384.0f);
        EXPECT_EQ(panel->position, Vector(0.0f, 0.0f, 0.0f));

        struct Button {
            MenuButton* button;
            const wchar_t* caption;
            float x;
            const wchar_t* confirmMessage;
        };
        // Add stays left and Done right whichever way the language reads.
        const Button buttons[] = {
            {list->pAddButton, L"Add", -170.0f, L""},
            {list->pDeleteButton, L"Delete", 0.0f, L"Are you sure?"},
            {list->pDoneButton, L"Done", 170.0f, L""},
        };
        // Three buttons and the profile list. The list counts as one item however many profiles
        // there are; its rows are navigation points within that item.
        ASSERT_EQ(list->countNavigationItems(), 4);
        for (int i = 0; i < 3; ++i) {
            const Button& b = buttons[i];
            SCOPED_TRACE(b.caption);
            EXPECT_EQ(list->getNavigationItem(i), b.button);
            EXPECT_EQ(b.button->caption, b.caption);
            EXPECT_EQ(b.button->tooltip, L"");
            EXPECT_EQ(b.button->position, Vector(b.x, -128.0f, 0.0f));
            EXPECT_EQ(b.button->getFrameWidth(), 160.0f);
            EXPECT_EQ(b.button->confirmTitle, L"");
            EXPECT_EQ(b.button->confirmMessage, b.confirmMessage);
        }
        EXPECT_NE(dynamic_cast<MenuBackButton*>(list->pDoneButton), nullptr);
        EXPECT_EQ(list->getNavigationItem(3), list->pProfileList);
        stage.rig.language.rightToLeft = 0;
    }
}

TEST(ContextPlayers, ChimesWhenBuilt) {
    MenuScreenRig rig;
    Mixer* mixer = rig.audio.mixer();
    EXPECT_EQ(mixer->countChannels(rig.chime->getSampleSource()), 0);
    // Built without being pushed and with no frame run, so the one new channel can only come from
    // the constructor. As the later local it is also destroyed before the rig.
    ContextPlayers list;
    EXPECT_EQ(mixer->countChannels(rig.chime->getSampleSource()), 1);
    EXPECT_EQ(mixer->countChannels(rig.click->getSampleSource()), 0);
}

TEST(ContextPlayers, AddDisabledFromEightProfilesDeleteBelowTwo) {
    struct Case {
        int profiles;
        bool bAddDisabled;
        bool bDeleteDisabled;
    };
    // Both sides of each limit: 1 and 2 for Delete, 7 and 8 for Add. The case of 9 tells a limit
    // of eight or more from a test for exactly eight.
    const Case cases[] = {{1, false, true}, {2, false, false}, {7, false, false}, {8, true, false}, {9, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profiles);
        PlayersStage stage;
        for (int i = 0; i < c.profiles; ++i)
            GLOBAL->profiles.addProfile(std::wstring(1, static_cast<wchar_t>(L'A' + i)));
        ContextPlayers* list = stage.openList();
        EXPECT_EQ(list->pAddButton->bItemDisabled, c.bAddDisabled);
        EXPECT_EQ(list->pDeleteButton->bItemDisabled, c.bDeleteDisabled);
        EXPECT_FALSE(list->pDoneButton->bItemDisabled);
        // A disabled button ignores a press.
        const int before = GLOBAL->profiles.countProfiles();
        stage.tap(list, -170.0f, -128.0f);
        // An enabled Add has put a screen over the list by now, a disabled one has left the list
        // on top; the disabled flag alone would not prove that the press is ignored.
        EXPECT_EQ(stage.rig.stack->getActive() != list, !c.bAddDisabled);
        if (stage.rig.stack->getActive() != list) {
            // The opened screen must go first, or it would stand above the list and the tap meant
            // for Delete would not reach it.
            stage.rig.stack->getActive()->bCloseRequested = true;
            stage.rig.frame();
        }
        stage.tap(list, 0.0f, -128.0f);
        // An enabled Delete gets only as far as its question, so the number of profiles is the
        // same in every case, whether the button was enabled or not.
        EXPECT_EQ(dynamic_cast<ContextMessageBox*>(stage.rig.stack->getActive()) != nullptr, !c.bDeleteDisabled);
        EXPECT_EQ(GLOBAL->profiles.countProfiles(), before);
    }
}

TEST(ContextPlayers, AddOpensTheNameEntryThatTheBackKeyCloses) {
    PlayersStage stage;
    makePlayerProfiles({L"Ace", L"Bea"}, 1);
    ContextPlayers* list = stage.openList();
    stage.tap(list, -170.0f, -128.0f);
    auto* entry = dynamic_cast<ContextNameEntry*>(stage.rig.stack->getActive());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->prev, list);
    // An entry opened by Add may be left with the back key; the one the selector forces for an
    // empty slot has this flag off.
    EXPECT_TRUE(entry->bCloseOnEscape);
    // Escape leaves the list as it was.
    stage.rig.frame({DIK_ESCAPE});
    stage.rig.frame();
    EXPECT_EQ(stage.rig.stack->getActive(), list);
    // Both the names and the current slot are checked, since an abandoned entry must neither add a
    // profile nor move the selection.
    EXPECT_EQ(listedProfileNames(), (std::vector<std::wstring>{L"Ace", L"Bea"}));
    EXPECT_EQ(GLOBAL->profiles.currentProfile, 1);
}

TEST(ContextPlayers, DeleteAfterYesRemovesTheCurrentProfileAndTheOneMovingUpOrTheFirstBecomesCurrent) {
    struct Case {
        const char* name;
        int current;
        bool bYes;
        std::vector<std::wstring> names;
        int currentAfter;
    };
    // The names are those left after the answer. Deleting slot 1 moves Cyd from 2 to 1, so index 1
    // stays current and now means Cyd. Deleting slot 2 leaves only 0 and 1 in use, so the current
    // index falls back to 0 rather than pointing at an empty slot.
    const Case cases[] = {
        {"first", 0, true, {L"Bea", L"Cyd"}, 0},
        {"middle: the next one moves up", 1, true, {L"Ace", L"Cyd"}, 1},
        {"last: the first", 2, true, {L"Ace", L"Bea"}, 0},
        {"No keeps them", 1, false, {L"Ace", L"Bea", L"Cyd"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayersStage stage;
        makePlayerProfiles({L"Ace", L"Bea", L"Cyd"}, c.current);
        ContextPlayers* list = stage.openList();
        stage.tap(list, 0.0f, -128.0f);
        auto* box = dynamic_cast<ContextMessageBox*>(stage.rig.stack->getActive());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->message, L"Are you sure?");
        // Nothing goes before the answer.
        EXPECT_EQ(GLOBAL->profiles.countProfiles(), 3);
        // The box's buttons take a press once it has settled.
        for (int i = 0; i < 25; ++i) stage.rig.frame();
        // The first button is Yes and the second is No; swapping them in the box would turn every
        // expectation here round.
        MenuButton* answer = c.bYes ? box->pButton1.get() : box->pButton2.get();
        ASSERT_NE(answer, nullptr);
        stage.tap(box, answer->position.x, answer->position.y);
        stage.rig.frame();
        EXPECT_EQ(stage.rig.stack->getActive(), list);
        EXPECT_EQ(listedProfileNames(), c.names);
        EXPECT_EQ(GLOBAL->profiles.currentProfile, c.currentAfter);
        // The rows follow at once.
        EXPECT_EQ(list->makeNameLabel(c.currentAfter)->color, PLAYERS_WHITE);
    }
}

TEST(ContextPlayers, RowBandsAreThirtyHighAndThreeHundredWide) {
    // Row i: -150 <= x < 150 and 120 - 30 i < y <= 150 - 30 i.
    struct Case {
        float x;
        float y;
        int row;
    };
    // An edge belongs to the row below it: y 120 is outside row 0, which needs more than 120, and
    // is the top of row 1. Likewise 90 opens row 2. Row 9 runs from -120 down to just above -150,
    // and -150 itself gives -1. Sideways the left edge counts and the right one does not.
    const Case cases[] = {
        {0.0f, 150.0f, 0},    {0.0f, 120.0f, 1},     {0.0f, 120.001f, 0}, {0.0f, 90.0f, 2},
        {0.0f, 150.001f, -1}, {-150.0f, 135.0f, 0},  {150.0f, 135.0f, -1}, {149.99f, 105.0f, 1},
        {-150.01f, 135.0f, -1}, {0.0f, -120.0f, 9},  {0.0f, -149.99f, 9}, {0.0f, -150.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Pure geometry: no list and no profiles exist here, and row 9 is still found. Whether a
        // profile stands in the row is for the press handling to decide.
        EXPECT_EQ(ContextPlayers::findRowAt(Vector(c.x, c.y, 0.0f)), c.row);
    }
}

TEST(ContextPlayers, APressInARowsBandMakesItsProfileCurrent) {
    // Three profiles, the last current; the pointer goes through the camera,
    // so the points stand a little inside or outside the bands' edges.
    struct Case {
        float x;
        float y;
        int current;
    };
    // A 2 means either that row 2 was pressed, as at y 89.5, or that nothing changed. The points
    // at 59.5 and 30 lie in bands below the third profile, so those empty rows must leave the
    // selection alone.
    const Case cases[] = {
        {0.0f, 149.5f, 0},  {0.0f, 120.5f, 0},    {0.0f, 119.5f, 1},   {0.0f, 90.5f, 1},
        {0.0f, 89.5f, 2},   {-149.5f, 135.0f, 0}, {149.5f, 105.0f, 1}, {150.5f, 135.0f, 2},
        {0.0f, 150.5f, 2},  {-150.5f, 135.0f, 2}, {0.0f, 59.5f, 2},    {0.0f, 30.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // A new stage for each case, since a press that hits changes the current profile the next
        // case starts from.
        PlayersStage stage;
        makePlayerProfiles({L"Ace", L"Bea", L"Cyd"}, 2);
        ContextPlayers* list = stage.openList();
        stage.tap(list, c.x, c.y);
        EXPECT_EQ(GLOBAL->profiles.currentProfile, c.current);
    }
}

TEST(ContextPlayers, TheConfirmKeyPressesAtTheRowTheKeysReached) {
    PlayersStage stage;
    makePlayerProfiles({L"Ace", L"Bea", L"Cyd"}, 0);
    ContextPlayers* list = stage.openList();
    // The key has to act at the pointer's place. The pointer is therefore set after the frames in
    // the new mode, at the point where keyboard navigation would leave it: x -150, y 135 - 2 * 30
    // = 75. This works only because a row's left edge counts as inside its band.
    ContextMenu::setMenuNavigationMode(ContextMenu::NAVIGATION_KEYS);
    stage.rig.frame();
    stage.rig.frame();
    // On row 2's left end, then the confirm key down and up.
    stage.rig.pointAt(list, -150.0f, 75.0f);
    stage.rig.frame({DIK_RETURN});
    stage.rig.frame();
    stage.rig.frame();
    EXPECT_EQ(GLOBAL->profiles.currentProfile, 2);
    EXPECT_EQ(stage.rig.stack->getActive(), list);
}

TEST(ContextPlayers, RowsAreNavigationPointsAtTheirLeftEndsWhileProfilesExist) {
    PlayersStage stage;
    makePlayerProfiles({L"Ace", L"Bea", L"Cyd"}, 0);
    ContextPlayers* list = stage.openList();
    MenuProfileList* rows = list->pProfileList;
    // The screen's middle is (400, 240), y up.
    EXPECT_EQ(rows->getNavigationPoint(0), Vector(250.0f, 375.0f, 0.0f));
    // Window coordinates: 400 - 150 = 250 across and 240 + 105 = 345 up, with 105 the middle of
    // row 1. Each further row is 30 lower.
    EXPECT_EQ(rows->getNavigationPoint(1), Vector(250.0f, 345.0f, 0.0f));
    EXPECT_EQ(rows->getNavigationPoint(2), Vector(250.0f, 315.0f, 0.0f));
    // With three profiles index 3 is the first row without a name; it gives the same triple of -1
    // as a negative index, which marks the end of the points.
    EXPECT_EQ(rows->getNavigationPoint(3), Vector(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(rows->getNavigationPoint(-1), Vector(-1.0f, -1.0f, -1.0f));
    // The same in a right-to-left language.
    stage.rig.language.rightToLeft = 1;
    ContextPlayers* mirrored = stage.openList();
    // Although names start at the right end in this reading order, the point stays at the left
    // end, because the bands themselves do not mirror.
    EXPECT_EQ(mirrored->pProfileList->getNavigationPoint(1), Vector(250.0f, 345.0f, 0.0f));
    stage.rig.language.rightToLeft = 0;
}

TEST(ContextPlayers, CurrentRowWhiteAndMarkedOthersLightBlueInBothReadingOrders) {
    struct Case {
        int rightToLeft;
        float nameX;
        int flags;
        float markerX;
    };
    // The name moves from one end of the row to the other, and flag 0x02 gives way to 0x08 while
    // 0x10 stays. The marker stands outside the row on the side where the name starts, but not
    // symmetrically: 10 units out on the left, 15 on the right.
    const Case cases[] = {{0, -150.0f, 0x12, -160.0f}, {1, 150.0f, 0x18, 165.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rightToLeft);
        PlayersStage stage;
        stage.rig.language.rightToLeft = c.rightToLeft;
        makePlayerProfiles({L"Ace", L"Bea"}, 0);
        ContextPlayers* list = stage.openList();
        // A press on Bea's row.
        stage.tap(list, 0.0f, 105.0f);
        // Asserted because the colours below mean nothing unless the press moved the selection
        // from Ace to Bea after the list was built.
        ASSERT_EQ(GLOBAL->profiles.currentProfile, 1);
        struct Row {
            const wchar_t* name;
            float y;
            uint32_t colour;
        };
        const Row rows[] = {{L"Ace", 135.0f, PLAYERS_LIGHT_BLUE}, {L"Bea", 105.0f, PLAYERS_WHITE}};
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<TextLabel> label = list->makeNameLabel(i);
            EXPECT_EQ(label->text, rows[i].name);
            EXPECT_EQ(label->color, rows[i].colour);
            EXPECT_EQ(label->position, Vector(c.nameX, rows[i].y, 0.0f));
            EXPECT_EQ(label->flags, c.flags);
            EXPECT_EQ(label->bShadow, 0);
            EXPECT_EQ(label->font, GLOBAL->fontMedium);
            // Short names keep their natural size; only a name wider than the row is narrowed,
            // which the frame test checks.
            EXPECT_EQ(label->scale, Vector(1.0f, 1.0f, 1.0f));
        }
        EXPECT_EQ(ContextPlayers::getMarkerPosition(1), Vector(c.markerX, 105.0f, 0.0f));
        stage.rig.language.rightToLeft = 0;
    }
}

TEST(ContextPlayers, DoneAndTheBackKeyCloseTheListAndItGoes) {
    for (bool bBackKey : {false, true}) {
        SCOPED_TRACE(bBackKey);
        PlayersStage stage;
        makePlayerProfiles({L"Ace"}, 0);
        ContextPlayers* list = stage.openList();
        if (bBackKey) stage.rig.frame({DIK_ESCAPE});
        else stage.tap(list, 170.0f, -128.0f);
        stage.rig.frame();
        EXPECT_EQ(stage.rig.stack->getActive(), stage.host);
        // Only the host is left on the stack, so the list has been removed and not merely covered
        // or made inactive.
        EXPECT_EQ(stage.rig.stack->getChildCount(), 1u);
    }
}

TEST(MenuPlayerSelector, TwoLabelsAtTheOriginAndTheGreetingNamesTheCurrentProfileAsAnArgument) {
    PlayersStage stage(true);
    // The second name is made of printf conversions. It has to come out letter by letter, which
    // holds only while the name is an argument and never becomes part of the format.
    makePlayerProfiles({L"Ace", L"%s%n"}, 0);
    MenuPlayerSelector* selector = stage.selector;
    TextLabel* greeting = selector->pGreeting;
    TextLabel* hint = selector->pHint;
    ASSERT_NE(greeting, nullptr);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(greeting->parent, selector);
    EXPECT_EQ(hint->parent, selector);
    EXPECT_EQ(greeting->font, GLOBAL->fontMedium);
    EXPECT_EQ(hint->font, GLOBAL->fontSmall);
    EXPECT_EQ(greeting->position, Vector(0.0f, 35.0f, 0.0f));
    EXPECT_EQ(hint->position, Vector(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(greeting->bShadow, 0);
    EXPECT_EQ(hint->bShadow, 0);
    EXPECT_EQ(greeting->flags, 5);
    EXPECT_EQ(hint->flags, 5);
    EXPECT_EQ(hint->color, 0xFF805900u);
    EXPECT_EQ(selector->position, Vector(0.0f, 0.0f, 0.0f));

    // The greeting is compared only after a frame, both here and after the change of profile,
    // because the text follows the profile when the screen ticks.
    stage.rig.frame();
    EXPECT_EQ(greeting->text, L"Hello, Ace!");
    GLOBAL->profiles.setCurrentProfile(1);
    stage.rig.frame();
    EXPECT_EQ(greeting->text, L"Hello, %s%n!");
    // Half the medium font's 8-unit line below the greeting's top.
    EXPECT_EQ(selector->getNavigationPoint(0), Vector(400.0f, 271.0f, 0.0f));
    EXPECT_EQ(selector->getNavigationPoint(1), Vector(-1.0f, -1.0f, -1.0f));
}

TEST(MenuPlayerSelector, TheGreetingsBandIsTwoHundredWideFromJustAboveMinusOneTo35) {
    // -100 <= x < 100 and -1 < y <= 35.
    struct Case {
        float x;
        float y;
        bool bOver;
    };
    // As with the rows, top and left edges are inside, bottom and right edges outside. The band
    // has a fixed size and does not follow the length of the greeting.
    const Case cases[] = {
        {0.0f, 35.0f, true},     {0.0f, 35.001f, false}, {0.0f, -0.999f, true}, {0.0f, -1.0f, false},
        {-100.0f, 20.0f, true},  {-100.01f, 20.0f, false}, {99.99f, 20.0f, true}, {100.0f, 20.0f, false},
    };
    PlayersStage stage(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(stage.selector->isOverGreeting(Vector(c.x, c.y, 0.0f)), c.bOver);
    }
}

TEST(MenuPlayerSelector, GreetingWhiteWhileThePointerIsOverItLightBlueElsewhere) {
    // Through the camera: a little inside or outside the band's edges.
    struct Case {
        float x;
        float y;
        bool bHovered;
    };
    // Hits and misses alternate on one stage, so every case has to change the state the previous
    // one left; a hover that stuck would fail at the next step.
    const Case cases[] = {
        {0.0f, 34.5f, true},    {0.0f, 35.5f, false},    {0.0f, -0.5f, true},  {0.0f, -1.5f, false},
        {-99.5f, 20.0f, true},  {-100.5f, 20.0f, false}, {99.5f, 20.0f, true}, {100.5f, 20.0f, false},
    };
    PlayersStage stage(true);
    makePlayerProfiles({L"Ace"}, 0);
    // Activated: the touch pointer goes to the top edge.
    stage.rig.frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        stage.rig.pointAt(stage.host, c.x, c.y);
        stage.rig.frame();
        EXPECT_EQ(stage.selector->bHovered, c.bHovered);
        EXPECT_EQ(stage.selector->pGreeting->color, c.bHovered ? PLAYERS_WHITE : PLAYERS_LIGHT_BLUE);
    }
}

TEST(MenuPlayerSelector, APressOnTheGreetingOpensTheListAndOneBesideItDoesNot) {
    struct Case {
        float x;
        float y;
        bool bOpens;
    };
    // The point at -99, 0 is far left of a short greeting and near the band's lower edge, yet it
    // opens the list: the band counts, not the letters.
    const Case cases[] = {{0.0f, 20.0f, true}, {-99.0f, 0.0f, true}, {0.0f, 40.0f, false}, {120.0f, 20.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        PlayersStage stage(true);
        makePlayerProfiles({L"Ace"}, 0);
        stage.rig.frame();
        stage.rig.clickAt(stage.host, c.x, c.y);
        stage.rig.frame();
        Context* top = stage.rig.stack->getActive();
        EXPECT_EQ(dynamic_cast<ContextPlayers*>(top) != nullptr, c.bOpens);
        EXPECT_EQ(stage.rig.stack->getChildCount(), c.bOpens ? 2u : 1u);
    }
}

TEST(MenuPlayerSelector, AnEmptyCurrentSlotForcesTheNameEntryThatTheBackKeyCannotClose) {
    struct Case {
        const char* name;
        std::vector<std::wstring> profiles;
        int current;
        bool bNoProfile;
    };
    // Having profiles is not enough. With Ace and Bea in slots 0 and 1, a current slot of 2 is
    // empty and forces the entry just as a first start does.
    const Case cases[] = {
        {"first start", {}, 0, true},
        {"current slot past the used ones", {L"Ace", L"Bea"}, 2, true},
        {"current slot used", {L"Ace", L"Bea"}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayersStage stage(true);
        makePlayerProfiles(c.profiles, c.current);
        // Set the other way first: only the selector writes it.
        GLOBAL->config.bNoProfileChosen = !c.bNoProfile;
        stage.rig.frame();
        EXPECT_EQ(GLOBAL->config.bNoProfileChosen, c.bNoProfile);
        stage.rig.frame();
        // Neither the forced entry nor the host closes on this key. In the last case, where no
        // entry appears, the host itself has to survive it.
        stage.rig.frame({DIK_ESCAPE});
        stage.rig.frame();
        stage.rig.frame();
        Context* top = stage.rig.stack->getActive();
        auto* entry = dynamic_cast<ContextNameEntry*>(top);
        EXPECT_EQ(entry != nullptr, c.bNoProfile);
        // One name entry, kept over the menu.
        EXPECT_EQ(stage.rig.stack->getChildCount(), c.bNoProfile ? 2u : 1u);
        if (!entry) continue;
        EXPECT_FALSE(entry->bCloseOnEscape);
        EXPECT_EQ(entry->prev, stage.host);

        // A name made: the menu ticks again, and clears the flag.
        GLOBAL->profiles.addProfile(L"Ace");
        // A close request works even with bCloseOnEscape off, which bars only the key. The profile
        // has to be added before this: if the current slot were still empty when the menu ticks
        // again, the selector would force another entry.
        entry->bCloseRequested = true;
        stage.rig.frame();
        stage.rig.frame();
        EXPECT_EQ(stage.rig.stack->getActive(), stage.host);
        EXPECT_FALSE(GLOBAL->config.bNoProfileChosen);
    }
}

TEST(MenuPlayerSelector, HintFollowsTheInputModeAtOnce) {
    PlayersStage stage(true);
    makePlayerProfiles({L"Ace"}, 0);
    // Touch mode is what the rig starts in, so the selector built with the stage already shows the
    // tap wording.
    ASSERT_EQ(stage.rig.in().inputMode, 2);
    EXPECT_EQ(stage.selector->pHint->text, L"Tap here to change players.");
    struct Step {
        int mode;
        const wchar_t* hint;
    };
    const Step steps[] = {{1, L"Click here to change players."},
                          {2, L"Tap here to change players."},
                          {0, L"Click here to change players."}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mode);
        // No frame is run between the change of mode and the check, so the label must be updated
        // during this call and not on the next tick. Modes 0 and 1 share the click wording.
        stage.rig.in().setInputMode(step.mode);
        EXPECT_EQ(stage.selector->pHint->text, step.hint);
    }
    // A selector made in mouse mode starts with the click hint.
    stage.rig.in().setInputMode(1);
    MenuPlayerSelector other;
    EXPECT_EQ(other.pHint->text, L"Click here to change players.");
}

TEST(PlayersFrame, ThreeRowsOverTheMenuWithTheCurrentOneWhiteAndMarkedAndALongNameNarrowed) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    // The profiles are saved when the application object goes.
    TempHome home;
    // Declared after TempHome and so destroyed before it: the profiles saved at that point land in
    // the temporary home, not in the user's own.
    MenuFrameRig rig;
    auto* background = new ContextMenuBackground();
    rig.global->menuBackground = background;
    const std::wstring longName(32, L'W');
    makePlayerProfiles({L"Ace", L"Bea", longName}, 1);

    // The menu beneath with its greeting, then the list over it.
    auto* host = new ContextMenu();
    host->bDeleteOnClose = true;
    host->pBefore = background;
    auto* selector = new MenuPlayerSelector();
    host->addItem(selector, false);
    rig.stack->push(host);
    rig.frames(5, 780.0f, 20.0f);
    EXPECT_EQ(selector->pGreeting->text, L"Hello, Bea!");
    auto* list = new ContextPlayers();
    rig.stack->push(list);
    rig.frames(10, 780.0f, 20.0f);
    ASSERT_EQ(rig.stack->getActive(), list);

    // The long name is squeezed sideways to the 300-unit row.
    std::unique_ptr<TextLabel> longLabel = list->makeNameLabel(2);
    float width = 0.0f, height = 0.0f;
    longLabel->font->measureText(longName, false, nullptr, &width, &height);
    // The narrowing can be tested only if the name is too wide to begin with; a narrower font in
    // the data set would stop the test here.
    ASSERT_GT(width, 300.0f);
    // The factor is 300 divided by the measured width, so a name 600 wide would get 0.5. Only x is
    // scaled; the letters keep their height.
    EXPECT_FLOAT_EQ(longLabel->scale.x * width, 300.0f);
    EXPECT_EQ(longLabel->scale.y, 1.0f);

    const GraphicsScene::Snapshot frame = rig.draw("players-frame.png");
    auto lightBlue = [](uint32_t c) {
        return blueOf(c) > 200 && greenOf(c) > 130 && greenOf(c) < 200 && redOf(c) < 60;
    };
    // Row 0 (centre y 135) and row 2 (75) light blue, row 1 (105) white.
    struct Row {
        const char* name;
        int centre;
        bool bCurrent;
    };
    const Row rows[] = {{"Ace", 135, false}, {"Bea", 105, true}, {"long", 75, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the first 50 units of each row are sampled, 12 units either side of its middle. Row
        // 0 covers 123 to 147 and row 1 covers 93 to 117, so neighbouring rows cannot colour each
        // other's counts.
        const int lit = litMenuPixels(frame, -150, row.centre - 12, -100, row.centre + 12);
        const int white = whiteMenuPixels(frame, -150, row.centre - 12, -100, row.centre + 12);
        const int blue = countSnapshotPixels(frame, -150, row.centre - 12, -100, row.centre + 12, lightBlue);
        EXPECT_GT(lit, 20);
        EXPECT_EQ(white > 20, row.bCurrent) << white;
        EXPECT_EQ(blue > 20, !row.bCurrent) << blue;
        // The marker only left of the current row.
        EXPECT_EQ(whiteMenuPixels(frame, -170, row.centre - 10, -151, row.centre + 10) > 10, row.bCurrent);
    }
    // The long name ends at the row's right end.
    EXPECT_GT(countSnapshotPixels(frame, 130, 63, 150, 87, lightBlue), 10);
    // Two units are left free past the row's end at 150 for soft glyph edges; beyond them no part
    // of the long name may show.
    EXPECT_EQ(countSnapshotPixels(frame, 152, 63, 200, 87, lightBlue), 0);
    // The screen beneath shows through the panel (its greeting, dimmed) and
    // around it (the background's stars).
    EXPECT_GT(litMenuPixels(frame, -50, 15, 50, 35), 20);
    // Lit but without white pixels: the greeting is seen through the panel and must not look as if
    // it were drawn on top of it.
    EXPECT_EQ(whiteMenuPixels(frame, -50, 15, 50, 35), 0);
    // The panel is 640 wide and ends at 320 on either side, so both strips lie outside it. They
    // are added together because a star on one side is enough.
    EXPECT_GT(litMenuPixels(frame, -400, -240, -330, 240) + litMenuPixels(frame, 330, -240, 400, 240), 0);

    // The test owns the background. The shared pointer is cleared and the screens are deleted
    // first, since the host's pBefore still refers to it; deleting it earlier would leave both
    // pointing at freed memory.
    rig.global->menuBackground = nullptr;
    rig.stack->deleteAllChildren();
    delete background;
}
