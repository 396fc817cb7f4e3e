// The screens between the main menu and the matchmaking screen, on a screen
// stack with the application object: the career hub and the screens it
// opens, Fly Mission's rows by release flag and where each one's Next
// leads, Solo Game by saved games, unlocks and reached chapter, and Game
// Settings by kind of game with its keyword, port and master-server checks.
// The matchmaking screen is replaced by a recorder of what it was asked for.
#include <gtest/gtest.h>

#include <cstring>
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
#include "game/screens/MenuEditBoxField.h"
#include "game/screens/NetManagerLauncher.h"
#include "menu/ContextManager.h"
#include "menu/ContextMessageBox.h"
#include "menu/ContextNetworkWizard.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuButtonGraphic.h"
#include "menu/MenuChoiceButton.h"
#include "menu/MenuEditBox.h"
#include "menu/MenuLinkButton.h"
#include "menu/MenuRange.h"
#include "menu/MenuTextChoice.h"
#include "menu/MenuValueItem.h"
#include "platform/NetAddress.h"
#include "support/ExpectFatal.h"
#include "support/MenuRig.h"

namespace {

// What the set-up screens asked the matchmaking screen for.
struct NetManagerRequest {
    int32_t gameType;
    bool bFriendsGame;
    bool bDoNotMatch;
    bool operator==(const NetManagerRequest&) const = default;
};

// Stands in for the matchmaking screen on the stack.
class RecordedNetManager : public Context {
public:
    NetManagerRequest request;
    explicit RecordedNetManager(const NetManagerRequest& r) : request(r) { bDeleteOnClose = true; }
};

std::vector<NetManagerRequest> setupNetManagerRequests;

// The rig with the menus' backdrop, a player "Ace" as the current profile,
// and the matchmaking screen recorded instead of started.
struct SetupRig : MenuRig {
    Context* (*savedFactory)(int32_t, bool, bool) = NetManagerLauncher::newNetManager;

    SetupRig() {
        global->menuBackground = new Context();
        global->profiles.addProfile(L"Ace");
        global->profiles.setCurrentProfile(0);
        setupNetManagerRequests.clear();
        NetManagerLauncher::newNetManager = [](int32_t gameType, bool bFriendsGame, bool bDoNotMatch) -> Context* {
            const NetManagerRequest request{gameType, bFriendsGame, bDoNotMatch};
            setupNetManagerRequests.push_back(request);
            return new RecordedNetManager(request);
        };
    }
    ~SetupRig() { NetManagerLauncher::newNetManager = savedFactory; }

    ProfileData& profile() { return *Global::currentProfile(); }

    template <class Screen>
    Screen* show(Screen* screen) {
        stack->push(screen);
        frame();
        return screen;
    }
    // A touch on the item's centre, and the two frames that see it go down and up.
    void tap(const Context* screen, const MenuItem* item) {
        clickAt(screen, item->position.x, item->position.y);
        frame();
        frame();
    }
    // One frame in which the code point is typed into the box.
    void type(MenuEditBox* box, wchar_t c) {
        box->bForceHover = true;
        in().typedChar = static_cast<int>(c);
        frame();
        in().typedChar = 0;
        box->bForceHover = false;
    }
    Context* active() const { return stack->getActive(); }
    // The active screen's class, read through its vtable.
    std::string activeClass() const { return active() ? typeid(*active()).name() : "none"; }
};

template <class T>
std::string nameOf() {
    return typeid(T).name();
}

// Watches a screen until the stack deletes it.
struct ScreenWatch {
    ObjectRef<Context> ref{nullptr};
    explicit ScreenWatch(Context* screen) { ref = screen; }
    bool deleted() const { return ref.get() == nullptr; }
};

}  // namespace

// ---------------------------------------------------------------------------
// The career hub

TEST(CareerHub, TitleButtonsLinkAndBackWhereTheyStand) {
    SetupRig rig;
    rig.engine().webHost = L"games.example:8080";
    auto* hub = rig.show(new ContextSaveTheWorld());
    EXPECT_TRUE(hub->bDeleteOnClose);
    EXPECT_FALSE(hub->bConfirmEscape);
    EXPECT_EQ(hub->pBefore, rig.global->menuBackground);

    auto* title = dynamic_cast<TextLabel*>(static_cast<OqaBase*>(hub->firstChild));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, L"Save the World");
    EXPECT_EQ(title->font, rig.global->fontLarge);
    EXPECT_EQ(title->color, 0xFFFFFFFFu);
    EXPECT_EQ(title->flags, 0x15);
    EXPECT_EQ(title->position, Vector(0.0f, 200.0f, 0.0f));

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
    EXPECT_EQ(hub->getNavigationItem(6), hub->pCareerTableButton);
    EXPECT_EQ(hub->getNavigationItem(7), hub->pBackButton);
    EXPECT_EQ(hub->pCareerTableButton->address, L"http://games.example:8080/qv5/careertable.php");
}

// Each button opens its screen over the hub, which shows again once that
// screen is left; the upload asks for the network set-up first.
TEST(CareerHub, EachButtonOpensItsScreenAndTheHubStaysBelow) {
    struct Case {
        const char* what;
        MenuButton* ContextSaveTheWorld::*button;
        bool bNetworkConfigured;
        std::string opens;
        const wchar_t* title;
    };
    const Case cases[] = {
        {"fly mission", &ContextSaveTheWorld::pFlyMissionButton, false, nameOf<ContextFlyMission>(), L"Fly Mission"},
        {"customize", &ContextSaveTheWorld::pCustomizeButton, false, nameOf<ContextSpaceshipCustomization>(),
         L"Spaceship Customization"},
        {"unlockables", &ContextSaveTheWorld::pUnlockablesButton, false, nameOf<ContextCareerUnlockables>(),
         L"Career Unlockables"},
        {"medals", &ContextSaveTheWorld::pMedalsButton, false, nameOf<ContextCareerMedals>(), L"Career Medals"},
        {"statistics", &ContextSaveTheWorld::pStatisticsButton, false, nameOf<ContextCareerStatistics>(),
         L"Career Statistics"},
        {"upload before the wizard", &ContextSaveTheWorld::pUploadButton, false, nameOf<ContextNetworkWizard>(),
         L"Network Wizard"},
        {"upload after the wizard", &ContextSaveTheWorld::pUploadButton, true, nameOf<ContextCareerUpload>(),
         L"Upload career"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupRig rig;
        rig.global->config.networkConfigured = c.bNetworkConfigured;
        auto* hub = rig.show(new ContextSaveTheWorld());
        rig.tap(hub, hub->*c.button);
        ASSERT_EQ(rig.activeClass(), c.opens);
        auto* opened = static_cast<ContextMenu*>(rig.active());
        auto* title = dynamic_cast<TextLabel*>(static_cast<OqaBase*>(opened->firstChild));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text, c.title);
        EXPECT_FALSE(hub->bCloseRequested);
        // Escape leaves the opened screen and deletes it; the hub is back.
        ScreenWatch watch(opened);
        rig.frame({DIK_ESCAPE});
        rig.frame();
        EXPECT_TRUE(watch.deleted());
        EXPECT_EQ(rig.active(), hub);
    }
}

// The career table's link stores its page for the exit and ends the menus.
TEST(CareerHub, WorldWideCareersEndsTheMenusWithTheTablePage) {
    SetupRig rig;
    auto* hub = rig.show(new ContextSaveTheWorld());
    rig.tap(hub, hub->pCareerTableButton);
    EXPECT_EQ(rig.global->pendingUrl, L"http://web.invalid/qv5/careertable.php");
    EXPECT_TRUE(rig.stack->bMenusEnded);
}

// The stand-ins of the career screens and the network wizard: the title in
// the large font on the top line over the menu background, the back button
// bottom left, 160 wide, which closes and deletes the screen.
TEST(CareerHub, StandInScreensHaveTheirTitleAndBackButton) {
    SetupRig rig;
    rig.show(new ContextSaveTheWorld());
    struct Case {
        const char* name;
        ContextMenu* (*make)();
        const wchar_t* title;
        const wchar_t* back;
    };
    const Case cases[] = {
        {"hub", []() -> ContextMenu* { return new ContextSaveTheWorld(); }, L"Save the World", L"\t  Back"},
        {"upload", []() -> ContextMenu* { return new ContextCareerUpload(); }, L"Upload career", L"\t  Back"},
        {"medals", []() -> ContextMenu* { return new ContextCareerMedals(); }, L"Career Medals", L"\t  Back"},
        {"statistics", []() -> ContextMenu* { return new ContextCareerStatistics(); }, L"Career Statistics",
         L"\t  Back"},
        {"unlockables", []() -> ContextMenu* { return new ContextCareerUnlockables(); }, L"Career Unlockables",
         L"\t  Back"},
        {"customization", []() -> ContextMenu* { return new ContextSpaceshipCustomization(); },
         L"Spaceship Customization", L"\t  Back"},
        {"network wizard", []() -> ContextMenu* { return new ContextNetworkWizard(); }, L"Network Wizard",
         L"\x02  Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContextMenu* screen = rig.show(c.make());
        EXPECT_TRUE(screen->bDeleteOnClose);
        EXPECT_FALSE(screen->bConfirmEscape);
        EXPECT_EQ(screen->pBefore, rig.global->menuBackground);

        auto* title = dynamic_cast<TextLabel*>(static_cast<OqaBase*>(screen->firstChild));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text, c.title);
        EXPECT_EQ(title->font, rig.global->fontLarge);
        EXPECT_EQ(title->color, 0xFFFFFFFFu);
        EXPECT_EQ(title->flags, 0x15);
        EXPECT_EQ(title->position, Vector(0.0f, 200.0f, 0.0f));

        MenuBackButton* back = nullptr;
        for (int i = 0; i < screen->countNavigationItems() && !back; ++i)
            back = dynamic_cast<MenuBackButton*>(screen->getNavigationItem(i));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->caption, c.back);
        EXPECT_EQ(back->tooltip, L"");
        EXPECT_EQ(back->position, Vector(-305.0f, -200.0f, 0.0f));
        EXPECT_EQ(back->getFrameWidth(), 160.0f);

        ScreenWatch watch(screen);
        rig.tap(screen, back);
        rig.frame();
        EXPECT_TRUE(watch.deleted());
        EXPECT_NE(rig.active(), nullptr);
    }
    EXPECT_FALSE(rig.global->config.networkConfigured);
}

// The wizard's stand-in: its first line, and Finish, which marks the network
// set-up done as the real wizard's last page does, and closes.
TEST(CareerHub, NetworkWizardFinishMarksTheNetworkSetUpDone) {
    SetupRig rig;
    auto* hub = rig.show(new ContextSaveTheWorld());
    auto* wizard = rig.show(new ContextNetworkWizard());
    EXPECT_EQ(wizard->pIntroLine->text, L"This wizard will help you set up your network.");
    EXPECT_EQ(wizard->pFinishButton->caption, L"Finish");
    EXPECT_EQ(wizard->pFinishButton->position, Vector(305.0f, -200.0f, 0.0f));
    EXPECT_EQ(wizard->pFinishButton->getFrameWidth(), 160.0f);
    ScreenWatch watch(wizard);
    rig.tap(wizard, wizard->pFinishButton);
    EXPECT_TRUE(rig.global->config.networkConfigured);
    rig.frame();
    EXPECT_TRUE(watch.deleted());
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
        SetupRig rig;
        rig.engine().bReleaseMode = bRelease;
        auto* fly = rig.show(new ContextFlyMission());
        EXPECT_TRUE(fly->bDeleteOnClose);
        EXPECT_EQ(fly->pBefore, rig.global->menuBackground);
        EXPECT_EQ(fly->pTitle->text, L"Fly Mission");
        EXPECT_EQ(fly->pTitle->position, Vector(0, 200, 0));
        EXPECT_EQ(fly->chosenRow, 0);

        const int shown = bRelease ? 5 : 6;
        // Rows, Cancel, Next.
        ASSERT_EQ(fly->countNavigationItems(), shown + 2);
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
            EXPECT_EQ(button->target, &fly->chosenRow);
            EXPECT_EQ(button->value, i);
            EXPECT_EQ(description->text, rows[i].description);
            EXPECT_EQ(description->position, Vector(-170, rows[i].y - 15, 0));
            EXPECT_EQ(description->font, rig.global->fontSmall);
            EXPECT_EQ(description->color, 0xFF805900u);
            EXPECT_EQ(description->flags, 2);
            EXPECT_EQ(description->bShadow, 0);
        }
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
    SetupRig rig;
    rig.language.rightToLeft = 1;
    auto* fly = rig.show(new ContextFlyMission());
    EXPECT_EQ(fly->rowButtons[2]->position, Vector(200, 0, 0));
    EXPECT_EQ(fly->rowDescriptions[2]->position, Vector(170, -15, 0));
    EXPECT_EQ(fly->rowDescriptions[2]->flags, 8);
    rig.language.rightToLeft = 0;
    ContextMenu::layoutDirection.setRightToLeft(0);
}

// Next by row and network set-up: the screen it opens, and the log line.
TEST(FlyMission, NextOpensTheScreenOfTheRow) {
    struct Case {
        int row;
        bool bNetworkConfigured;
        std::string opens;
        int32_t gameType;
        bool bFriendsGame;
        const char* log;
    };
    const std::string settings = nameOf<ContextGameSettings>();
    const std::string wizard = nameOf<ContextNetworkWizard>();
    const Case cases[] = {
        {0, false, nameOf<ContextSoloGame>(), -1, false, "gametype 0, bFriendsGame=0"},
        {0, true, nameOf<ContextSoloGame>(), -1, false, "gametype 0, bFriendsGame=0"},
        {1, false, settings, 1, false, "gametype 1, bFriendsGame=0"},
        {2, false, wizard, -1, false, "gametype 2, bFriendsGame=0"},
        {2, true, settings, 2, false, "gametype 2, bFriendsGame=0"},
        {3, false, wizard, -1, false, "gametype 3, bFriendsGame=1"},
        {3, true, settings, 3, true, "gametype 3, bFriendsGame=1"},
        {4, false, wizard, -1, false, "gametype 3, bFriendsGame=0"},
        {4, true, settings, 3, false, "gametype 3, bFriendsGame=0"},
        {5, false, nameOf<RecordedNetManager>(), 4, false, "gametype 4, bFriendsGame=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << (c.bNetworkConfigured ? ", set up" : ", not set up"));
        SetupRig rig;
        rig.engine().bReleaseMode = false;
        rig.global->config.networkConfigured = c.bNetworkConfigured;
        auto* fly = rig.show(new ContextFlyMission());
        if (c.row != 0) rig.tap(fly, fly->rowButtons[c.row]);
        ASSERT_EQ(fly->chosenRow, c.row);
        rig.tap(fly, fly->pNextButton);
        EXPECT_TRUE(fly->bCloseRequested);
        ASSERT_EQ(rig.activeClass(), c.opens);
        if (auto* opened = dynamic_cast<ContextGameSettings*>(rig.active())) {
            EXPECT_EQ(opened->gameType, c.gameType);
            EXPECT_EQ(opened->bFriendsGame, c.bFriendsGame);
        }
        if (c.row == 5) {
            EXPECT_EQ(setupNetManagerRequests, (std::vector<NetManagerRequest>{{4, false, false}}));
        } else {
            EXPECT_TRUE(setupNetManagerRequests.empty());
        }
        EXPECT_NE(rig.user.logged.logText().find(std::string("Starting net manager for ") + c.log),
                  std::string::npos);
        // Only Next closes the screen: leaving what it opened leaves the set-up.
        ScreenWatch watch(fly);
        rig.active()->bCloseRequested = true;
        rig.frame();
        EXPECT_TRUE(watch.deleted());
    }
}

// Cancel closes the screen and opens nothing: the hub shows again.
TEST(FlyMission, CancelReturnsToTheHub) {
    SetupRig rig;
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
    EXPECT_TRUE(setupNetManagerRequests.empty());
}

TEST(FlyMissionDeathTest, ARowOutsideTheTableIsFatal) {
    for (const int row : {-1, 6}) {
        SetupRig rig;
        auto* fly = rig.show(new ContextFlyMission());
        fly->chosenRow = row;
        EXPECT_FATAL(rig.frame(), "Should not be here\\.");
    }
}

// ---------------------------------------------------------------------------
// Solo Game

TEST(SoloGame, ItemsWhereTheyStand) {
    SetupRig rig;
    auto* solo = rig.show(new ContextSoloGame());
    EXPECT_TRUE(solo->bDeleteOnClose);
    EXPECT_EQ(solo->pBefore, rig.global->menuBackground);
    EXPECT_EQ(solo->pTitle->text, L"Solo Game");
    EXPECT_EQ(solo->pTitle->position, Vector(0, 200, 0));
    struct Item {
        MenuItem* item;
        const wchar_t* caption;
        const wchar_t* tooltip;
        Vector position;
        float scale;
        float width;
    };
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
        EXPECT_EQ(solo->pDifficultyButtons[d]->target, &rig.profile().difficulty);
        EXPECT_EQ(solo->pDifficultyButtons[d]->value, d);
    }
    EXPECT_EQ(solo->pChapterRange->captionLocation, 6);
    EXPECT_EQ(solo->pChapterRange->pValue, &rig.profile().startingChapter);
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
        SetupRig rig;
        rig.profile().bSavedGame[ProfileData::SAVEGAME_WAVE] = c.bWave;
        rig.profile().bSavedGame[ProfileData::SAVEGAME_PLANET] = c.bPlanet;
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
            EXPECT_EQ(solo->pContinueDescription, nullptr);
        }
        EXPECT_EQ(solo->pNewGameDescription->text, c.newDescription);
        // Continuing greys out the new mission's settings.
        const bool bNew = c.choice == 1;
        for (int d = 0; d < 3; ++d) EXPECT_EQ(solo->pDifficultyButtons[d]->bItemDisabled, !bNew) << d;
        EXPECT_EQ(solo->pChapterRange->bItemDisabled, !bNew);
        // Continue cannot be chosen without a saved game.
        rig.tap(solo, solo->pContinueButton);
        EXPECT_EQ(solo->choice, c.bContinueDisabled ? 1 : 0);
        rig.tap(solo, solo->pNewGameButton);
        EXPECT_EQ(solo->choice, 1);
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
    const Case cases[] = {
        {0, 2, true, 1, 1},
        {0, 0, true, 0, 0},
        {1, 2, false, 2, 2},
        {1, 0, false, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unlock " << c.unlockOn << ", difficulty " << c.storedDifficulty);
        SetupRig rig;
        rig.profile().unlockableOn[UNLOCKABLEDIFFICULTY2] = c.unlockOn;
        rig.profile().difficulty = c.storedDifficulty;
        auto* solo = rig.show(new ContextSoloGame());
        ASSERT_EQ(solo->choice, 1);
        EXPECT_EQ(solo->pDifficultyButtons[2]->bItemDisabled, c.bHeroDisabled);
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
    const Case cases[] = {
        {0, true, 1, 1},
        {1, false, 2, 2},
        {11, false, 12, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highestPlanet);
        SetupRig rig;
        rig.profile().highestPlanet = c.highestPlanet;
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
        EXPECT_EQ(rig.profile().startingChapter, c.afterRightArrow);
    }
}

// Next closes the screen and asks for a local game; a new mission first
// clears both saved games, continuing keeps them.
TEST(SoloGame, NextStartsTheLocalGameAndANewMissionDropsTheSavedOnes) {
    for (const int32_t choice : {0, 1}) {
        SCOPED_TRACE(choice);
        SetupRig rig;
        rig.profile().bSavedGame[ProfileData::SAVEGAME_WAVE] = true;
        rig.profile().bSavedGame[ProfileData::SAVEGAME_PLANET] = true;
        auto* solo = rig.show(new ContextSoloGame());
        if (choice == 1) rig.tap(solo, solo->pNewGameButton);
        ASSERT_EQ(solo->choice, choice);
        rig.tap(solo, solo->pNextButton);
        EXPECT_TRUE(solo->bCloseRequested);
        EXPECT_EQ(rig.activeClass(), nameOf<RecordedNetManager>());
        EXPECT_EQ(setupNetManagerRequests, (std::vector<NetManagerRequest>{{0, false, false}}));
        EXPECT_EQ(rig.profile().bSavedGame[ProfileData::SAVEGAME_WAVE], choice == 0);
        EXPECT_EQ(rig.profile().bSavedGame[ProfileData::SAVEGAME_PLANET], choice == 0);
    }
}

// ---------------------------------------------------------------------------
// Game Settings

// Which items each kind of game shows, and the difficulty's hint.
TEST(GameSettings, ItemsByKindOfGame) {
    struct Case {
        const char* what;
        int32_t gameType;
        bool bFriendsGame;
        const wchar_t* difficultyHint;
        bool bKeyword, bSearchRange, bWizard;
    };
    const Case cases[] = {
        {"wingman", 1, false, L"", false, false, false},
        {"LAN", 2, false, L"(only affects games hosted on your computer)", false, false, false},
        {"friends", 3, true, L"(only affects games hosted on your computer)", true, false, true},
        {"anybody", 3, false, L"(only affects games hosted on your computer)", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupRig rig;
        rig.profile().highestPlanet = 5;
        rig.global->config.forcedServerPort = 1234;
        auto* settings = rig.show(new ContextGameSettings(c.gameType, c.bFriendsGame));
        EXPECT_TRUE(settings->bDeleteOnClose);
        EXPECT_EQ(settings->pBefore, rig.global->menuBackground);
        EXPECT_FALSE(settings->bDoNotMatch);
        EXPECT_EQ(settings->serverPortText, L"1234");
        EXPECT_EQ(settings->pTitle->text, L"Game Settings");
        EXPECT_EQ(settings->pTitle->position, Vector(0, 200, 0));

        std::vector<MenuItem*> expected;
        auto check = [&](MenuItem* item, const wchar_t* caption, const wchar_t* tooltip, Vector position,
                         float width) {
            ASSERT_NE(item, nullptr) << testing::PrintToString(caption);
            EXPECT_EQ(item->caption, caption);
            EXPECT_EQ(item->tooltip, tooltip);
            EXPECT_EQ(item->position, position);
            EXPECT_EQ(item->getFrameWidth(), width);
            expected.push_back(item);
        };
        check(settings->pDifficultyChoice, L"Difficulty", c.difficultyHint, Vector(0, 150, 0), 256);
        EXPECT_EQ(settings->pDifficultyChoice->getValueText(), L"Rookie");
        check(settings->pChapterRange, L"Starting chapter", L"", Vector(0, 100, 0), 256);
        EXPECT_EQ(settings->pChapterRange->maxValue, 6);
        check(settings->pUnlockablesButton, L"Unlockables...", L"", Vector(0, 0, 0), 256);
        if (c.bKeyword) {
            check(settings->pKeywordBox, L"Game keyword", L"All participants should enter the same keyword",
                  Vector(0, 50, 0), 256);
            EXPECT_EQ(settings->pKeywordBox->maxLength, 15);
            EXPECT_EQ(settings->pKeywordBox->pField, rig.global->config.networkKeyword);
        } else {
            EXPECT_EQ(settings->pKeywordBox, nullptr);
        }
        if (c.bSearchRange) {
            check(settings->pSearchRangeChoice, L"Search range", L"How far away should we search for games?",
                  Vector(0, 50, 0), 256);
            EXPECT_EQ(settings->pSearchRangeChoice->getValueText(), L"Long");
            ASSERT_NE(settings->pAdvancedBox, nullptr);
            EXPECT_EQ(settings->pAdvancedBox->caption, L"Advanced Options");
            EXPECT_EQ(settings->pAdvancedBox->panelHeight, 120.0f);
            EXPECT_EQ(settings->pAdvancedBox->pSkin->size.width, 576.0f);
            check(settings->pDoNotMatchBox, L"Ignore ongoing games",
                  L"Ignore other people's games and start your own (not recommended)", Vector(-231, -100, 0), 50);
            EXPECT_EQ(settings->pDoNotMatchBox->captionLocation, 6);
            EXPECT_EQ(settings->pDoNotMatchBox->pValue, &settings->bDoNotMatch);
            EXPECT_EQ(settings->pDoNotMatchBox->getParentObject(), settings->pAdvancedBox);
            check(settings->pPortBox, L"Server port", L"Enter a specific UDP port, or 0 for random (recommended)",
                  Vector(48, -100, 0), 96);
            EXPECT_EQ(settings->pPortBox->captionLocation, 6);
            EXPECT_EQ(settings->pPortBox->maxLength, 5);
            EXPECT_EQ(settings->pPortBox->allowedCharacters, L"0123456789");
            EXPECT_EQ(settings->pPortBox->getParentObject(), settings->pAdvancedBox);
        } else {
            EXPECT_EQ(settings->pSearchRangeChoice, nullptr);
            EXPECT_EQ(settings->pAdvancedBox, nullptr);
            EXPECT_EQ(settings->pDoNotMatchBox, nullptr);
            EXPECT_EQ(settings->pPortBox, nullptr);
        }
        if (c.bWizard) {
            check(settings->pNetworkWizardButton, L"Network Wizard...", L"", Vector(0, -200, 0), 256);
        } else {
            EXPECT_EQ(settings->pNetworkWizardButton, nullptr);
        }
        check(settings->pBackButton, L"\t  Back", L"", Vector(-305, -200, 0), 160);
        check(settings->pNextButton, L"Next  \n", L"", Vector(305, -200, 0), 160);
        // Navigation in the order above.
        ASSERT_EQ(settings->countNavigationItems(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(settings->getNavigationItem(static_cast<int>(i)), expected[i]) << i;
    }
}

// The difficulty runs to Superstar Hero only with its unlock; without it a
// stored 2 is lowered as the screen is built.
TEST(GameSettings, TopDifficultyNeedsItsUnlock) {
    struct Case {
        int32_t unlockOn;
        int32_t stored;
        int32_t maxValue;
        int32_t afterBuild;
    };
    const Case cases[] = {{0, 2, 1, 1}, {0, 1, 1, 1}, {1, 2, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unlock " << c.unlockOn << ", difficulty " << c.stored);
        SetupRig rig;
        rig.profile().unlockableOn[UNLOCKABLEDIFFICULTY2] = c.unlockOn;
        rig.profile().difficulty = c.stored;
        auto* settings = new ContextGameSettings(2, false);
        EXPECT_EQ(rig.profile().difficulty, c.afterBuild);
        EXPECT_EQ(settings->pDifficultyChoice->maxValue, c.maxValue);
        rig.show(settings);
    }
}

// A friends game cannot go on without a keyword; one typed character is
// enough. A 16th is refused, and the field holds what the box shows.
TEST(GameSettings, FriendsGameNeedsAKeyword) {
    SetupRig rig;
    auto* settings = rig.show(new ContextGameSettings(3, true));
    EXPECT_TRUE(settings->pNextButton->bItemDisabled);
    rig.tap(settings, settings->pNextButton);
    EXPECT_EQ(rig.active(), settings);

    rig.type(settings->pKeywordBox, L'k');
    EXPECT_STREQ(rig.global->config.networkKeyword, "k");
    rig.frame();
    EXPECT_FALSE(settings->pNextButton->bItemDisabled);

    for (wchar_t c : std::wstring(L"eyword-chicks+")) rig.type(settings->pKeywordBox, c);
    EXPECT_STREQ(rig.global->config.networkKeyword, "keyword-chicks+");
    rig.type(settings->pKeywordBox, L'!');
    EXPECT_EQ(settings->pKeywordBox->text, L"keyword-chicks+");
    EXPECT_STREQ(rig.global->config.networkKeyword, "keyword-chicks+");

    // Emptied again: Next greys out.
    for (int i = 0; i < 15; ++i) rig.type(settings->pKeywordBox, 8);
    EXPECT_EQ(rig.global->config.networkKeyword[0], 0);
    rig.frame();
    EXPECT_TRUE(settings->pNextButton->bItemDisabled);
}

// The box starts with the field's text and stores whole characters only:
// eleven three-byte characters leave ten in the 31 bytes.
TEST(GameSettings, KeywordFieldKeepsWholeCharacters) {
    SetupRig rig;
    char field[32];
    std::memset(field, 'x', sizeof field);
    std::memcpy(field, "Gr\xC3\xBC\xC3\x9F" "e", 8);
    MenuEditBoxField box(L"Game keyword", L"", field, 15, 0, 50, 0);
    EXPECT_EQ(box.text, L"Gr\u00fc\u00dfe");
    EXPECT_EQ(box.pBoundString, nullptr);

    // n euro signs, three bytes each.
    auto euros = [](int n) {
        std::string bytes;
        for (int i = 0; i < n; ++i) bytes += "\xE2\x82\xAC";
        return bytes;
    };
    struct Case {
        std::wstring text;
        std::string stored;
    };
    const Case cases[] = {
        {std::wstring(11, L'\u20ac'), euros(10)},
        {std::wstring(10, L'\u20ac'), euros(10)},
        {L"a" + std::wstring(11, L'\u20ac'), "a" + euros(10)},
        {L"ab" + std::wstring(11, L'\u20ac'), "ab" + euros(9)},
        {L"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.size());
        box.text = c.text;
        box.storeText();
        EXPECT_EQ(std::string(field), c.stored);
    }
}

// The port text read into the configuration every frame: its digits, 0
// without any, at most 65535.
TEST(GameSettings, ServerPortStoredClamped) {
    struct Case {
        const wchar_t* text;
        int32_t stored;
    };
    const Case cases[] = {
        {L"", 0}, {L"0", 0}, {L"23016", 23016}, {L"65535", 65535}, {L"65536", 65535}, {L"99999", 65535},
        {L"007", 7},
    };
    SetupRig rig;
    rig.global->config.forcedServerPort = 4321;
    auto* settings = rig.show(new ContextGameSettings(3, false));
    EXPECT_EQ(rig.global->config.forcedServerPort, 4321);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        settings->serverPortText = c.text;
        rig.frame();
        EXPECT_EQ(rig.global->config.forcedServerPort, c.stored);
    }
    // Text that is no number, as a bound string could hold.
    EXPECT_EQ(ContextGameSettings::parseServerPort(L"x12"), 0);
    EXPECT_EQ(ContextGameSettings::parseServerPort(L"12x"), 12);
    EXPECT_EQ(ContextGameSettings::parseServerPort(L"99999999999999999999"), 65535);

    // Typed into the box once the advanced options are open: digits only.
    rig.clickAt(settings, 0.0f, -50.0f);
    rig.frame();
    rig.frame();
    ASSERT_TRUE(settings->pAdvancedBox->bExpanded);
    for (int i = 0; i < 5; ++i) rig.type(settings->pPortBox, 8);
    for (wchar_t c : std::wstring(L"2a7900")) rig.type(settings->pPortBox, c);
    EXPECT_EQ(settings->serverPortText, L"27900");
    EXPECT_EQ(rig.global->config.forcedServerPort, 27900);
}

// Next by kind of game and master server: the not-available box for an
// internet game without one (the screen stays), else the matchmaking
// screen with the screen's values.
TEST(GameSettings, NextOpensTheMatchmakingOrTheNotAvailableBox) {
    struct Case {
        const char* what;
        int32_t gameType;
        bool bFriendsGame;
        NetAddress master;
        uint16_t overridePort;
        bool bDoNotMatch;
        bool bUnavailable;
    };
    const NetAddress none;
    const NetAddress master(0x7F000001u, 27900);
    const Case cases[] = {
        {"wingman without a master server", 1, false, none, 0, false, false},
        {"LAN without a master server", 2, false, none, 0, false, false},
        {"anybody without a master server", 3, false, none, 0, false, true},
        {"friends without a master server", 3, true, none, 0, false, true},
        {"anybody, ignoring ongoing games", 3, false, master, 0, true, false},
        {"friends with a master server", 3, true, master, 0, false, false},
        {"anybody with the run's master server", 3, false, none, 27901, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupRig rig;
        rig.global->config.masterServerAddress = c.master;
        rig.engine().masterServerOverrideIP = c.overridePort ? 0x7F000001u : 0;
        rig.engine().masterServerOverridePort = c.overridePort;
        std::strcpy(rig.global->config.networkKeyword, "abc");
        auto* settings = rig.show(new ContextGameSettings(c.gameType, c.bFriendsGame));
        if (c.bDoNotMatch) {
            // The check box shows once the advanced options are open.
            rig.clickAt(settings, 0.0f, -50.0f);
            rig.frame();
            rig.frame();
            rig.tap(settings, settings->pDoNotMatchBox);
            ASSERT_TRUE(settings->bDoNotMatch);
        }
        rig.tap(settings, settings->pNextButton);
        if (c.bUnavailable) {
            auto* box = dynamic_cast<ContextMessageBox*>(rig.active());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->message,
                      L"Internet games are not available.|Please run the Network Wizard|for a status update.");
            EXPECT_FALSE(settings->bCloseRequested);
            EXPECT_TRUE(setupNetManagerRequests.empty());
            // Its OK leaves the settings on top.
            rig.tap(box, box->pButton1.get());
            rig.frame();
            EXPECT_EQ(rig.active(), settings);
        } else {
            EXPECT_TRUE(settings->bCloseRequested);
            EXPECT_EQ(rig.activeClass(), nameOf<RecordedNetManager>());
            EXPECT_EQ(setupNetManagerRequests,
                      (std::vector<NetManagerRequest>{{c.gameType, c.bFriendsGame, c.bDoNotMatch}}));
        }
        rig.engine().masterServerOverrideIP = 0;
        rig.engine().masterServerOverridePort = 0;
    }
}

// Unlockables and the network wizard open over the settings, which stay.
TEST(GameSettings, UnlockablesAndWizardOpenOverTheScreen) {
    struct Case {
        MenuButton* ContextGameSettings::*button;
        std::string opens;
    };
    const Case cases[] = {
        {&ContextGameSettings::pUnlockablesButton, nameOf<ContextCareerUnlockables>()},
        {&ContextGameSettings::pNetworkWizardButton, nameOf<ContextNetworkWizard>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens);
        SetupRig rig;
        auto* settings = rig.show(new ContextGameSettings(3, false));
        rig.tap(settings, settings->*c.button);
        EXPECT_EQ(rig.activeClass(), c.opens);
        EXPECT_FALSE(settings->bCloseRequested);
        rig.frame({DIK_ESCAPE});
        rig.frame();
        EXPECT_EQ(rig.active(), settings);
    }
}
