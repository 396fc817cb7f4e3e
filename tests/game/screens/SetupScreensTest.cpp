// The screens between the main menu and the game settings, on a screen
// stack with the application object: the career hub and the screens it
// opens, Fly Mission's rows by release flag and where each one's Next
// leads, and Solo Game by saved games, unlocks and reached chapter. The
// matchmaking screen is replaced by a recorder of what it was asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "app/Unlockable.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "fx/TextLabel.h"
#include "game/screens/ContextCareerMedals.h"
#include "game/screens/ContextCareerStatistics.h"
#include "game/screens/ContextCareerUnlockables.h"
#include "game/screens/ContextCareerUpload.h"
#include "game/screens/ContextFlyMission.h"
#include "game/screens/ContextGameSettings.h"
#include "game/screens/ContextSaveTheWorld.h"
#include "game/screens/ContextSoloGame.h"
#include "game/screens/ContextSpaceshipCustomization.h"
#include "menu/ContextCountryMap.h"
#include "menu/ContextManager.h"
#include "menu/ContextNetworkWizard.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuChoiceButton.h"
#include "menu/MenuLinkButton.h"
#include "menu/MenuRange.h"
#include "menu/MessageConsole.h"
#include "support/ExpectFatal.h"
#include "support/SetupScreenRig.h"
#include "support/StandInScreen.h"
#include "support/WizardPictures.h"

// ---------------------------------------------------------------------------
// The career hub

TEST(CareerHub, TitleButtonsLinkAndBackWhereTheyStand) {
    SetupScreenRig rig;
    // The host goes in before the hub is made, so that the link's address checked at the end of
    // the test shows this name and port rather than the ones the rig starts with.
    rig.engine().webHost = L"games.example:8080";
    auto* hub = rig.show(new ContextSaveTheWorld());
    EXPECT_TRUE(hub->bDeleteOnClose);
    EXPECT_FALSE(hub->bConfirmEscape);
    EXPECT_EQ(hub->pBefore, rig.global->menuBackground);

    // The title has to be the hub's very first child. The cast gives null for a child of another
    // type, and the ASSERT below then ends the test before the pointer is used.
    auto* title = dynamic_cast<TextLabel*>(static_cast<OqaBase*>(hub->firstChild));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, L"Save the World");
    EXPECT_EQ(title->font, rig.global->fontLarge);
    EXPECT_EQ(title->color, 0xFFFFFFFFu);
    EXPECT_EQ(title->flags, 0x15);
    EXPECT_EQ(title->position, Vector(0.0f, 200.0f, 0.0f));

    // The expected values of one navigation item. The width is the frame's: 256 for the middle
    // column, 160 for the two items in the bottom corners.
    struct Item {
        const wchar_t* caption;
        const wchar_t* tooltip;
        Vector position;
        float width;
    };
    // In navigation order.
    const Item items[] = {
        {L"\x10 Fly mission", L"", Vector(0, 100, 0), 256},
        {L"Customize spaceship...", L"", Vector(0, 0, 0), 256},
        {L"Unlockables", L"", Vector(0, -50, 0), 256},
        {L"Medals", L"", Vector(0, -100, 0), 256},
        {L"Statistics", L"", Vector(0, -150, 0), 256},
        {L"Upload career", L"Add your career to the world-wide careers", Vector(0, -200, 0), 256},
        {L"World-wide careers", L"View world-wide tables (the game will close)", Vector(305, -200, 0), 160},
        {L"\t  Back", L"", Vector(-305, -200, 0), 160},
    };
    // An ASSERT, not an EXPECT: the loop below indexes both the hub and the table by the same
    // numbers, so a wrong count must stop the test here.
    ASSERT_EQ(hub->countNavigationItems(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        auto* item = dynamic_cast<MenuItem*>(hub->getNavigationItem(i));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->caption, items[i].caption);
        EXPECT_EQ(item->tooltip, items[i].tooltip);
        EXPECT_EQ(item->position, items[i].position);
        EXPECT_EQ(item->getFrameWidth(), items[i].width);
    }
    // The loop compared only captions and places. These two tie the last two places in the order
    // to the members that the other tests tap.
    EXPECT_EQ(hub->getNavigationItem(6), hub->pCareerTableButton);
    EXPECT_EQ(hub->getNavigationItem(7), hub->pBackButton);
    EXPECT_EQ(hub->pCareerTableButton->address, L"http://games.example:8080/qv5/careertable.php");
}

// Each button opens its screen over the hub, which shows again once that
// screen is left; the upload asks for the network set-up first.
TEST(CareerHub, EachButtonOpensItsScreenAndTheHubStaysBelow) {
    // The button is a pointer to a member, so the table can name it before a hub exists; each
    // round applies it to its own hub with ->*.
    struct Case {
        const char* what;
        MenuButton* ContextSaveTheWorld::*button;
        bool bNetworkConfigured;
        std::string opens;
        const wchar_t* title;
    };
    // The upload button stands here twice, because it alone is tried with both states of the
    // network set-up: the wizard comes up while the flag is false, the upload screen once it is
    // true.
    const Case cases[] = {
        {"fly mission", &ContextSaveTheWorld::pFlyMissionButton, false, classNameOf<ContextFlyMission>(),
         L"Fly Mission"},
        {"customize", &ContextSaveTheWorld::pCustomizeButton, false, classNameOf<ContextSpaceshipCustomization>(),
         L"Spaceship Customization"},
        {"unlockables", &ContextSaveTheWorld::pUnlockablesButton, false, classNameOf<ContextCareerUnlockables>(),
         L"Career Unlockables"},
        {"medals", &ContextSaveTheWorld::pMedalsButton, false, classNameOf<ContextCareerMedals>(), L"Career Medals"},
        {"statistics", &ContextSaveTheWorld::pStatisticsButton, false, classNameOf<ContextCareerStatistics>(),
         L"Career Statistics"},
        {"upload before the wizard", &ContextSaveTheWorld::pUploadButton, false, classNameOf<ContextNetworkWizard>(),
         L"Network Wizard"},
        {"upload after the wizard", &ContextSaveTheWorld::pUploadButton, true, classNameOf<ContextCareerUpload>(),
         L"Upload career"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case, so neither the configuration nor the screens left on the stack
        // reach the next one.
        SetupScreenRig rig;
        rig.global->config.networkConfigured = c.bNetworkConfigured;
        auto* hub = rig.show(new ContextSaveTheWorld());
        rig.tap(hub, hub->*c.button);
        // The class must be proved before the static_cast below, which checks nothing itself; a
        // mismatch ends the test here.
        ASSERT_EQ(rig.activeClass(), c.opens);
        auto* opened = static_cast<ContextMenu*>(rig.active());
        TextLabel* title = firstTextLabel(opened);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text, c.title);
        // The hub must not ask to be closed when it opens a screen, or it would not be there to
        // come back to after Escape.
        EXPECT_FALSE(hub->bCloseRequested);
        // Escape leaves the opened screen and deletes it; the hub is back.
        ScreenWatch watch(opened);
        // The first frame carries the key, the second runs without it. Deletion and the hub's
        // return are expected only after both, and the watch was set up before them because the
        // opened screen's pointer is no longer usable afterwards.
        rig.frame({DIK_ESCAPE});
        rig.frame();
        EXPECT_TRUE(watch.deleted());
        EXPECT_EQ(rig.active(), hub);
    }
}

// The career table's link stores its page for the exit and ends the menus.
TEST(CareerHub, WorldWideCareersEndsTheMenusWithTheTablePage) {
    SetupScreenRig rig;
    auto* hub = rig.show(new ContextSaveTheWorld());
    rig.tap(hub, hub->pCareerTableButton);
    // This test sets no web host, so the expected page has the host that is in place once the rig
    // is built. The link only stores the page and raises the flag checked next.
    EXPECT_EQ(rig.global->pendingUrl, L"http://web.invalid/qv5/careertable.php");
    EXPECT_TRUE(rig.stack->bMenusEnded);
}

// The career screens (but the medals, whose Back first flies out of a page),
// the upload and the stand-in of the network wizard: the title in
// the large font on the top line over the menu background, the back button
// bottom left, 160 wide, which closes and deletes the screen.
TEST(CareerHub, StandInScreensHaveTheirTitleAndBackButton) {
    SetupScreenRig rig;
    // This hub lies under every screen of the loop, so closing one of them never leaves the stack
    // empty.
    rig.show(new ContextSaveTheWorld());
    // The screens are made through plain functions, which the lambdas without captures convert to.
    // Each screen is thus built in its own round, on top of the stack, and not when the table is
    // filled.
    struct Case {
        const char* name;
        ContextMenu* (*make)();
        const wchar_t* title;
        const wchar_t* back;
    };
    const Case cases[] = {
        {"hub", []() -> ContextMenu* { return new ContextSaveTheWorld(); }, L"Save the World", L"\t  Back"},
        {"upload", []() -> ContextMenu* { return new ContextCareerUpload(); }, L"Upload career", L"\x02  Cancel"},
        {"statistics", []() -> ContextMenu* { return new ContextCareerStatistics(); }, L"Career Statistics",
         L"\t  Back"},
        {"unlockables", []() -> ContextMenu* { return new ContextCareerUnlockables(); }, L"Career Unlockables",
         L"\t  Back"},
        {"customization", []() -> ContextMenu* { return new ContextSpaceshipCustomization(); },
         L"Spaceship Customization", L"\t  Back"},
        {"network wizard", []() -> ContextMenu* { return new ContextNetworkWizard(); }, L"Network Wizard",
         L"\x02  Cancel"},
    };
    // All cases share one rig here, so each screen must really be gone before the next is shown;
    // the deletion check at the end of the round covers that.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContextMenu* screen = rig.show(c.make());
        MenuBackButton* back = expectStandInScreen(screen, *rig.global, c.title, c.back);
        // The helper hands back the button it checked, and the tap below needs it, so a null ends
        // the test here.
        ASSERT_NE(back, nullptr);

        // The watch is set before the tap, while the screen is certain to be alive; after the
        // frame below its pointer must not be used.
        ScreenWatch watch(screen);
        rig.tap(screen, back);
        rig.frame();
        EXPECT_TRUE(watch.deleted());
        // The bottom hub was not kept in a variable, so this only asks that some screen is still
        // active, not which one.
        EXPECT_NE(rig.active(), nullptr);
    }
    // The wizard was the last case and was left by its Cancel, which must not count as a finished
    // network set-up.
    EXPECT_FALSE(rig.global->config.networkConfigured);
}

// The wizard opened from the hub: its last page's Finish marks the network
// set-up done, and the pages, each closed as it opened the next, unwind
// together back to the hub.
TEST(CareerHub, NetworkWizardFinishMarksTheNetworkSetUpDone) {
    SetupScreenRig rig;
    // Declared after the rig and therefore destroyed before it, so the rig's resources are still
    // there for as long as the pictures exist.
    WizardPictures pictures(rig.resources);
    auto* hub = rig.show(new ContextSaveTheWorld());
    auto* wizard = rig.show(new ContextNetworkWizard());
    // Calling front() on an empty container is undefined, hence the ASSERT before the first line
    // is read.
    ASSERT_FALSE(wizard->pConsole->lines.empty());
    EXPECT_EQ(wizard->pConsole->lines.front(), L"This wizard will help you set up your network.");
    // The pages in between are skipped: the wizard is marked for closing by hand, the state a page
    // is in once it has opened the next, and the map, the last page, goes on top of it.
    wizard->bCloseRequested = true;
    auto* map = rig.show(new ContextCountryMap());
    const float east[3] = {1.0f, 0.0f, 0.0f};
    // The location is written straight into the configuration, as the test never picks a point on
    // the map. It has to be there before Finish is tapped.
    std::copy(east, east + 3, rig.global->config.location);
    // The wizard already asked to be closed but must still be alive here: a closing screen stays
    // on the stack while another one covers it. The watches therefore can be set this late.
    ScreenWatch watchWizard(wizard);
    ScreenWatch watchMap(map);
    rig.tap(map, map->pFinishButton);
    // The flag is expected right after the tap, before the frame in which both pages go. One frame
    // has to remove the two of them, not one page per frame.
    EXPECT_TRUE(rig.global->config.networkConfigured);
    rig.frame();
    EXPECT_TRUE(watchWizard.deleted());
    EXPECT_TRUE(watchMap.deleted());
    EXPECT_EQ(rig.active(), hub);
}

// ---------------------------------------------------------------------------
// Fly Mission

// Rows 62 apart from y 124, the choices at x -200 and their descriptions at
// x -170, 15 lower; the playback row only outside release mode.
TEST(FlyMission, RowsByReleaseFlag) {
    struct Row {
        const wchar_t* caption;
        const wchar_t* description;
        float y;
    };
    // The table's index is also the row's value. The heights follow 124 - 62 * i, so the last row,
    // i = 5, stands at 124 - 310 = -186.
    const Row rows[] = {
        {L"Fly solo", L"Save the world single-handedly? You're the greatest!", 124},
        {L"Fly with a wingman", L"Two-player game on the same computer.", 62},
        {L"In-house multiplayer", L"Play with other people in your Local Area Network (LAN).", 0},
        {L"Friends multiplayer", L"Play with your friends over the Internet.", -62},
        {L"Internet multiplayer", L"Play with random people over the Internet.", -124},
        {L"Playback", L"Play back a previously recorded game.", -186},
    };
    for (const bool bRelease : {true, false}) {
        SCOPED_TRACE(bRelease ? "release" : "not release");
        SetupScreenRig rig;
        // The flag must be set before the screen is made, since it decides whether the sixth row
        // exists at all.
        rig.engine().bReleaseMode = bRelease;
        auto* fly = rig.show(new ContextFlyMission());
        EXPECT_TRUE(fly->bDeleteOnClose);
        EXPECT_EQ(fly->pBefore, rig.global->menuBackground);
        EXPECT_EQ(fly->pTitle->text, L"Fly Mission");
        EXPECT_EQ(fly->pTitle->position, Vector(0, 200, 0));
        EXPECT_EQ(fly->chosenRow, 0);

        // With the two buttons at the bottom the navigation holds 5 + 2 = 7 items in release mode
        // and 6 + 2 = 8 outside it.
        const int shown = bRelease ? 5 : 6;
        // Rows, Cancel, Next.
        ASSERT_EQ(fly->countNavigationItems(), shown + 2);
        // The loop runs over all six slots in both modes, so that in release mode the unused last
        // slot is checked to be null. Code that walks these arrays has to expect that null.
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            MenuChoiceButton* button = fly->rowButtons[i];
            TextLabel* description = fly->rowDescriptions[i];
            if (i >= shown) {
                EXPECT_EQ(button, nullptr);
                EXPECT_EQ(description, nullptr);
                continue;
            }
            ASSERT_NE(button, nullptr);
            ASSERT_NE(description, nullptr);
            EXPECT_EQ(fly->getNavigationItem(i), button);
            EXPECT_EQ(button->caption, rows[i].caption);
            EXPECT_EQ(button->position, Vector(-200, rows[i].y, 0));
            // All rows write to the same field, each its own index, which makes them exclude one
            // another; chosenRow is the only record of the choice that Next reads.
            EXPECT_EQ(button->target, &fly->chosenRow);
            EXPECT_EQ(button->value, i);
            EXPECT_EQ(description->text, rows[i].description);
            // The description stands 30 to the right of its button and 15 below it: the first
            // row's button at (-200, 124) gives (-170, 109).
            EXPECT_EQ(description->position, Vector(-170, rows[i].y - 15, 0));
            EXPECT_EQ(description->font, rig.global->fontSmall);
            EXPECT_EQ(description->color, 0xFF805900u);
            EXPECT_EQ(description->flags, 2);
            EXPECT_EQ(description->bShadow, 0);
        }
        // The buttons follow the last row that exists, so their places move with the mode: 5 and 6
        // in release mode, 6 and 7 outside it.
        EXPECT_EQ(fly->getNavigationItem(shown), fly->pCancelButton);
        EXPECT_EQ(fly->pCancelButton->caption, L"\x02  Cancel");
        EXPECT_EQ(fly->pCancelButton->position, Vector(-305, -200, 0));
        EXPECT_EQ(fly->getNavigationItem(shown + 1), fly->pNextButton);
        EXPECT_EQ(fly->pNextButton->caption, L"Next  \n");
        EXPECT_EQ(fly->pNextButton->position, Vector(305, -200, 0));
        EXPECT_EQ(fly->pNextButton->getFrameWidth(), 160.0f);
    }
}

// In a right-to-left language the descriptions move to the other side with
// the buttons and start at their right ends.
TEST(FlyMission, RightToLeftMirrorsTheDescriptions) {
    SetupScreenRig rig;
    // The direction is changed before the screen is made, because the positions are compared as
    // soon as it is shown.
    rig.language.rightToLeft = 1;
    auto* fly = rig.show(new ContextFlyMission());
    // Only x changes its sign, -200 to 200 for the button and -170 to 170 for the description; y
    // stays as it was. The flags go from 2 to 8 so that the text runs back from its new position.
    EXPECT_EQ(fly->rowButtons[2]->position, Vector(200, 0, 0));
    EXPECT_EQ(fly->rowDescriptions[2]->position, Vector(170, -15, 0));
    EXPECT_EQ(fly->rowDescriptions[2]->flags, 8);
    rig.language.rightToLeft = 0;
    // The layout direction is a static member and outlives this rig; left set, it would mirror the
    // screens of later tests. The checks above are all EXPECTs, which do not return early, so a
    // failed one still gets to this reset. An ASSERT added above would skip it.
    ContextMenu::layoutDirection.setRightToLeft(0);
}

// Next by row and network set-up: the screen it opens, and the log line.
TEST(FlyMission, NextOpensTheScreenOfTheRow) {
    // The game type and the friends flag are compared only when the game settings open; -1 marks
    // the cases without a game type to compare. The log text is checked in every case.
    struct Case {
        int row;
        bool bNetworkConfigured;
        std::string opens;
        int32_t gameType;
        bool bFriendsGame;
        const char* log;
    };
    const std::string settings = classNameOf<ContextGameSettings>();
    const std::string wizard = classNameOf<ContextNetworkWizard>();
    // The row is not the game type: rows 3 and 4 both give type 3 and differ in the friends flag,
    // and row 5 gives type 4. Rows 2 to 4 need the network set-up and lead to the wizard without
    // it, while rows 0, 1 and 5 go on even when it is missing.
    const Case cases[] = {
        {0, false, classNameOf<ContextSoloGame>(), -1, false, "gametype 0, bFriendsGame=0"},
        {0, true, classNameOf<ContextSoloGame>(), -1, false, "gametype 0, bFriendsGame=0"},
        {1, false, settings, 1, false, "gametype 1, bFriendsGame=0"},
        {2, false, wizard, -1, false, "gametype 2, bFriendsGame=0"},
        {2, true, settings, 2, false, "gametype 2, bFriendsGame=0"},
        {3, false, wizard, -1, false, "gametype 3, bFriendsGame=1"},
        {3, true, settings, 3, true, "gametype 3, bFriendsGame=1"},
        {4, false, wizard, -1, false, "gametype 3, bFriendsGame=0"},
        {4, true, settings, 3, false, "gametype 3, bFriendsGame=0"},
        {5, false, classNameOf<RecordedNetManager>(), 4, false, "gametype 4, bFriendsGame=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << (c.bNetworkConfigured ? ", set up" : ", not set up"));
        SetupScreenRig rig;
        rig.engine().bReleaseMode = false;
        rig.global->config.networkConfigured = c.bNetworkConfigured;
        auto* fly = rig.show(new ContextFlyMission());
        // Row 0 is chosen from the start and needs no tap, so this case also covers Next on an
        // untouched screen.
        if (c.row != 0) rig.tap(fly, fly->rowButtons[c.row]);
        ASSERT_EQ(fly->chosenRow, c.row);
        rig.tap(fly, fly->pNextButton);
        EXPECT_TRUE(fly->bCloseRequested);
        ASSERT_EQ(rig.activeClass(), c.opens);
        // The cast is null for the solo game, the wizard and the recorder, which skips the
        // comparison for them.
        if (auto* opened = dynamic_cast<ContextGameSettings*>(rig.active())) {
            EXPECT_EQ(opened->gameType, c.gameType);
            EXPECT_EQ(opened->bFriendsGame, c.bFriendsGame);
        }
        if (c.row == 5) {
            // Exactly one request, whose first value is the game type 4 of the log line. The other
            // rows must not reach the matchmaking screen from here; they stop at the screen they
            // open.
            EXPECT_EQ(rig.requests, (std::vector<NetManagerRequest>{{4, false, false}}));
        } else {
            EXPECT_TRUE(rig.requests.empty());
        }
        // The line is logged before the network set-up matters: row 4 without it still logs game
        // type 3 although only the wizard opens. The search looks for a part of the log, so other
        // lines around it do no harm.
        EXPECT_NE(rig.user.logged.logText().find(std::string("Starting net manager for ") + c.log), std::string::npos);
        // Only Next closes the screen: leaving what it opened leaves the set-up.
        ScreenWatch watch(fly);
        // The opened screen is closed by its flag, so no button of it is needed. The set-up screen
        // below asked to close when Next was tapped, and the same frame has to take both away.
        rig.active()->bCloseRequested = true;
        rig.frame();
        EXPECT_TRUE(watch.deleted());
    }
}

// Cancel closes the screen and opens nothing: the hub shows again.
TEST(FlyMission, CancelReturnsToTheHub) {
    SetupScreenRig rig;
    auto* hub = rig.show(new ContextSaveTheWorld());
    rig.tap(hub, hub->pFlyMissionButton);
    auto* fly = dynamic_cast<ContextFlyMission*>(rig.active());
    ASSERT_NE(fly, nullptr);
    rig.frame();
    ScreenWatch watch(fly);
    rig.tap(fly, fly->pCancelButton);
    rig.frame();
    EXPECT_TRUE(watch.deleted());
    EXPECT_EQ(rig.active(), hub);
    // The recorder saw nothing, so Cancel left without asking for a game.
    EXPECT_TRUE(rig.requests.empty());
}

// The valid rows are 0 to 5, and the test takes the nearest value on either side. A plain frame is
// enough to end in the fatal error, without a tap on Next, so chosenRow must stay in range for as
// long as the screen runs.
TEST(FlyMissionDeathTest, ARowOutsideTheTableIsFatal) {
    for (const int row : {-1, 6}) {
        SetupScreenRig rig;
        auto* fly = rig.show(new ContextFlyMission());
        fly->chosenRow = row;
        EXPECT_FATAL(rig.frame(), "Should not be here\\.");
    }
}

// ---------------------------------------------------------------------------
// Solo Game

TEST(SoloGame, ItemsWhereTheyStand) {
    SetupScreenRig rig;
    auto* solo = rig.show(new ContextSoloGame());
    EXPECT_TRUE(solo->bDeleteOnClose);
    EXPECT_EQ(solo->pBefore, rig.global->menuBackground);
    EXPECT_EQ(solo->pTitle->text, L"Solo Game");
    EXPECT_EQ(solo->pTitle->position, Vector(0, 200, 0));
    // The table holds pointers to the live items, so it can be filled only after the screen is
    // made.
    struct Item {
        MenuItem* item;
        const wchar_t* caption;
        const wchar_t* tooltip;
        Vector position;
        float scale;
        float width;
    };
    // The order is that of the navigation. The difficulties and the range stand 40 apart, from -25
    // down to -145. The width does not include the scale: the range reports 100 but covers 100 *
    // 0.75 = 75 on the screen.
    const Item items[] = {
        {solo->pContinueButton, L"Continue mission", L"", Vector(-128, 125, 0), 1.0f, 50},
        {solo->pNewGameButton, L"Start new mission", L"", Vector(-128, 50, 0), 1.0f, 50},
        {solo->pDifficultyButtons[0], L"Rookie", L"Suitable for newcomers fresh out of heroes academy",
         Vector(-48, -25, 0), 0.75f, 50},
        {solo->pDifficultyButtons[1], L"Veteran", L"Only recommended for experienced chicken hunters",
         Vector(-48, -65, 0), 0.75f, 50},
        {solo->pDifficultyButtons[2], L"Superstar Hero", L"\"I eat chickens for breakfast!\"", Vector(-48, -105, 0),
         0.75f, 50},
        {solo->pChapterRange, L"Starting chapter", L"", Vector(-48, -145, 0), 0.75f, 100},
        {solo->pBackButton, L"\t  Back", L"", Vector(-305, -200, 0), 1.0f, 160},
        {solo->pNextButton, L"Next  \n", L"", Vector(305, -200, 0), 1.0f, 160},
    };
    ASSERT_EQ(solo->countNavigationItems(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const Item& c = items[i];
        EXPECT_EQ(solo->getNavigationItem(i), c.item);
        EXPECT_EQ(c.item->caption, c.caption);
        EXPECT_EQ(c.item->tooltip, c.tooltip);
        EXPECT_EQ(c.item->position, c.position);
        EXPECT_EQ(c.item->baseScale, c.scale);
        EXPECT_EQ(c.item->getFrameWidth(), c.width);
    }
    EXPECT_EQ(solo->pDifficultyButtons[2]->disabledTooltip, L"This feature has not been unlocked yet");
    for (int d = 0; d < 3; ++d) {
        // The buttons write straight into the profile, so a tap changes the stored difficulty at
        // once and does not wait for Next. Their values 0 to 2 are what the profile keeps.
        EXPECT_EQ(solo->pDifficultyButtons[d]->target, &rig.profile().difficulty);
        EXPECT_EQ(solo->pDifficultyButtons[d]->value, d);
    }
    EXPECT_EQ(solo->pChapterRange->captionLocation, 6);
    EXPECT_EQ(solo->pChapterRange->pValue, &rig.profile().startingChapter);
    // The same offset as on Fly Mission, 30 to the right and 15 down, from the button at (-128,
    // 50).
    EXPECT_EQ(solo->pNewGameDescription->position, Vector(-98, 35, 0));
    EXPECT_EQ(solo->pNewGameDescription->color, 0xFF805900u);
    EXPECT_EQ(solo->pNewGameDescription->font, rig.global->fontSmall);
    EXPECT_EQ(solo->pNewGameDescription->flags, 2);
    EXPECT_EQ(solo->pNewGameDescription->bShadow, 0);
}

// The saved games choose the first choice, the descriptions and whether
// Continue can be chosen; the chosen one rules the difficulties.
TEST(SoloGame, SavedGamesDecideTheChoiceAndTheDescriptions) {
    struct Case {
        const char* what;
        bool bWave, bPlanet;
        int32_t choice;
        bool bContinueDisabled;
        const wchar_t* continueDescription;  // NULL: none
        const wchar_t* newDescription;
    };
    // A wave counts before a planet: with both saved, the text is the one for the wave. Any saved
    // game makes Continue the first choice and turns the other text into the warning.
    const Case cases[] = {
        {"no saved game", false, false, 1, true, nullptr, L"Select mission difficulty:"},
        {"a wave saved", true, false, 0, false, L"Continue your game from where you left off.",
         L"WARNING: Any existing progress will be lost!"},
        {"a planet saved", false, true, 0, false, L"Start at last visited star system.",
         L"WARNING: Any existing progress will be lost!"},
        {"both saved", true, true, 0, false, L"Continue your game from where you left off.",
         L"WARNING: Any existing progress will be lost!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupScreenRig rig;
        // The saved games are set before the screen is made, since its first choice and its
        // descriptions come from them.
        rig.profile().bSavedGame[ProfileData::SAVEGAME_WAVE] = c.bWave;
        rig.profile().bSavedGame[ProfileData::SAVEGAME_PLANET] = c.bPlanet;
        // A reached chapter and the unlock take away the other two reasons for a grey item, so
        // whatever is grey below is grey because of the choice alone.
        rig.profile().highestPlanet = 4;
        rig.profile().unlockableOn[UNLOCKABLEDIFFICULTY2] = 1;
        auto* solo = rig.show(new ContextSoloGame());
        EXPECT_EQ(solo->choice, c.choice);
        EXPECT_EQ(solo->pContinueButton->bItemDisabled, c.bContinueDisabled);
        EXPECT_EQ(solo->pContinueButton->disabledTooltip,
                  c.bContinueDisabled ? L"You don't have a saved mission yet." : L"");
        if (c.continueDescription) {
            ASSERT_NE(solo->pContinueDescription, nullptr);
            EXPECT_EQ(solo->pContinueDescription->text, c.continueDescription);
            EXPECT_EQ(solo->pContinueDescription->position, Vector(-98, 110, 0));
        } else {
            // Without a saved game there is no description object at all, not one with an empty
            // text, so the pointer has to be tested before use.
            EXPECT_EQ(solo->pContinueDescription, nullptr);
        }
        EXPECT_EQ(solo->pNewGameDescription->text, c.newDescription);
        // Continuing greys out the new mission's settings.
        const bool bNew = c.choice == 1;
        for (int d = 0; d < 3; ++d) EXPECT_EQ(solo->pDifficultyButtons[d]->bItemDisabled, !bNew) << d;
        EXPECT_EQ(solo->pChapterRange->bItemDisabled, !bNew);
        // Continue cannot be chosen without a saved game.
        rig.tap(solo, solo->pContinueButton);
        // The tap on the greyed button must leave the choice at 1. With a saved game the choice
        // was 0 already, and the tap must keep it there.
        EXPECT_EQ(solo->choice, c.bContinueDisabled ? 1 : 0);
        rig.tap(solo, solo->pNewGameButton);
        EXPECT_EQ(solo->choice, 1);
        // One more frame gives the screen a tick with the new choice before the grey state of the
        // settings is read again.
        rig.frame();
        for (int d = 0; d < 3; ++d) EXPECT_FALSE(solo->pDifficultyButtons[d]->bItemDisabled) << d;
        EXPECT_FALSE(solo->pChapterRange->bItemDisabled);
    }
}

// The top difficulty needs its unlock: without it the button stays grey and
// a stored 2 becomes 1 at the first tick.
TEST(SoloGame, TopDifficultyNeedsItsUnlock) {
    struct Case {
        int32_t unlockOn;
        int32_t storedDifficulty;
        bool bHeroDisabled;
        int32_t difficultyAfterTick;
        int32_t difficultyAfterHeroTap;
    };
    // Only a stored 2 is lowered, and only without the unlock: 2 becomes 1, while 0 stays 0. A tap
    // on the grey button then changes nothing; with the unlock it stores 2.
    const Case cases[] = {
        {0, 2, true, 1, 1},
        {0, 0, true, 0, 0},
        {1, 2, false, 2, 2},
        {1, 0, false, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unlock " << c.unlockOn << ", difficulty " << c.storedDifficulty);
        SetupScreenRig rig;
        rig.profile().unlockableOn[UNLOCKABLEDIFFICULTY2] = c.unlockOn;
        rig.profile().difficulty = c.storedDifficulty;
        auto* solo = rig.show(new ContextSoloGame());
        // With Continue chosen all three difficulties would be grey, which would hide the effect
        // of the unlock. No game is saved here, so the new mission must be the choice.
        ASSERT_EQ(solo->choice, 1);
        EXPECT_EQ(solo->pDifficultyButtons[2]->bItemDisabled, c.bHeroDisabled);
        // Showing the screen has already run its first tick, so the lowered value is in the
        // profile before anything is tapped.
        EXPECT_EQ(rig.profile().difficulty, c.difficultyAfterTick);
        rig.tap(solo, solo->pDifficultyButtons[2]);
        EXPECT_EQ(rig.profile().difficulty, c.difficultyAfterHeroTap);
    }
}

// The starting chapter starts at 1 on every visit and runs to one past the
// highest reached; a profile that never passed chapter 1 cannot change it.
TEST(SoloGame, StartingChapterRangeByHighestChapter) {
    struct Case {
        int32_t highestPlanet;
        bool bDisabled;
        int32_t maxValue;
        int32_t afterRightArrow;
    };
    // The upper end is the highest planet plus one: 11 gives 12. For 0 the range is 1 to 1, which
    // leaves nothing to choose, and the item is disabled.
    const Case cases[] = {
        {0, true, 1, 1},
        {1, false, 2, 2},
        {11, false, 12, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highestPlanet);
        SetupScreenRig rig;
        rig.profile().highestPlanet = c.highestPlanet;
        // A 7 left over from an earlier visit. It lies outside the range in the first two cases
        // but inside 1 to 12 in the last, so the expected 1 shows a reset and not a mere cut to
        // the range.
        rig.profile().startingChapter = 7;
        auto* solo = rig.show(new ContextSoloGame());
        EXPECT_EQ(rig.profile().startingChapter, 1);
        EXPECT_EQ(solo->pChapterRange->minValue, 1);
        EXPECT_EQ(solo->pChapterRange->maxValue, c.maxValue);
        EXPECT_EQ(solo->pChapterRange->bItemDisabled, c.bDisabled);
        // The right arrow, near the box's right end (100 wide at 0.75).
        rig.clickAt(solo, -48.0f + 30.0f, -145.0f);
        rig.frame();
        rig.frame();
        // The box is 75 wide around x -48 and ends at -10.5, so the click at -18 falls 7.5 inside
        // its right end. It moves the value by one, from 1 to 2, even where 12 is allowed; the
        // disabled range stays at 1.
        EXPECT_EQ(rig.profile().startingChapter, c.afterRightArrow);
    }
}

// Next closes the screen and asks for a local game; a new mission first
// clears both saved games, continuing keeps them.
TEST(SoloGame, NextStartsTheLocalGameAndANewMissionDropsTheSavedOnes) {
    for (const int32_t choice : {0, 1}) {
        SCOPED_TRACE(choice);
        SetupScreenRig rig;
        // Both games are saved, so the screen starts with Continue chosen and choice 0 needs no
        // tap; only the new mission has to be tapped.
        rig.profile().bSavedGame[ProfileData::SAVEGAME_WAVE] = true;
        rig.profile().bSavedGame[ProfileData::SAVEGAME_PLANET] = true;
        auto* solo = rig.show(new ContextSoloGame());
        if (choice == 1) rig.tap(solo, solo->pNewGameButton);
        ASSERT_EQ(solo->choice, choice);
        rig.tap(solo, solo->pNextButton);
        EXPECT_TRUE(solo->bCloseRequested);
        EXPECT_EQ(rig.activeClass(), classNameOf<RecordedNetManager>());
        // Both choices make the same single request, so the request does not tell a new mission
        // from a continued one. The difference lies only in the saved games, checked next.
        EXPECT_EQ(rig.requests, (std::vector<NetManagerRequest>{{0, false, false}}));
        // Both flags must survive for choice 0 and both must be gone for choice 1; one left
        // standing would offer Continue again on the next visit.
        EXPECT_EQ(rig.profile().bSavedGame[ProfileData::SAVEGAME_WAVE], choice == 0);
        EXPECT_EQ(rig.profile().bSavedGame[ProfileData::SAVEGAME_PLANET], choice == 0);
    }
}
