// The Game Settings screen on a screen stack with the application object:
// its items by kind of game, the top difficulty's unlock, the keyword of a
// friends game in its UTF-8 field, the server port read from its box, and
// where Next leads with and without a master server. The matchmaking
// screen is replaced by a recorder of what it was asked for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "app/Unlockable.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/Skin.h"
#include "fx/TextLabel.h"
#include "game/screens/ContextCareerUnlockables.h"
#include "game/screens/ContextGameSettings.h"
#include "game/screens/MenuEditBoxField.h"
#include "menu/ContextManager.h"
#include "menu/ContextMessageBox.h"
#include "menu/ContextNetworkWizard.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuButtonGraphic.h"
#include "menu/MenuEditBox.h"
#include "menu/MenuRange.h"
#include "menu/MenuTextChoice.h"
#include "menu/MenuValueItem.h"
#include "platform/NetAddress.h"
#include "support/SetupScreenRig.h"

// Which items each kind of game shows, and the difficulty's hint.
TEST(GameSettings, ItemsByKindOfGame) {
    // The last three flags say which optional items must exist; where one is false, the matching
    // pointers must be null. The keyword box and the search range share the place at y 50, so no
    // row sets both.
    struct Case {
        const char* what;
        int32_t gameType;
        bool bFriendsGame;
        const wchar_t* difficultyHint;
        bool bKeyword, bSearchRange, bWizard;
    };
    // Type 3 stands for both internet kinds, and only the friends flag tells them apart.
    const Case cases[] = {
        {"wingman", 1, false, L"", false, false, false},
        {"LAN", 2, false, L"(only affects games hosted on your computer)", false, false, false},
        {"friends", 3, true, L"(only affects games hosted on your computer)", true, false, true},
        {"anybody", 3, false, L"(only affects games hosted on your computer)", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupScreenRig rig;
        // The chapter range is expected to end one above this value: 5 gives a maximum of 6.
        rig.profile().highestPlanet = 5;
        // Set before the screen is created, since the port text is filled from the configuration
        // and must read 1234 right after showing.
        rig.global->config.forcedServerPort = 1234;
        auto* settings = rig.show(new ContextGameSettings(c.gameType, c.bFriendsGame));
        EXPECT_TRUE(settings->bDeleteOnClose);
        EXPECT_EQ(settings->pBefore, rig.global->menuBackground);
        EXPECT_FALSE(settings->bDoNotMatch);
        EXPECT_EQ(settings->serverPortText, L"1234");
        EXPECT_EQ(settings->pTitle->text, L"Game Settings");
        EXPECT_EQ(settings->pTitle->position, Vector(0, 200, 0));

        // Filled by each call of check, and later compared with the navigation order. The calls
        // below must therefore stay in that order, which is not the order on screen: the
        // unlockables button at y 0 comes before the keyword box at y 50.
        std::vector<MenuItem*> expected;
        // A failed ASSERT leaves only this lambda, not the test. A null item is then not added to
        // the list, and the count at the end no longer matches either.
        auto check = [&](MenuItem* item, const wchar_t* caption, const wchar_t* tooltip, Vector position, float width) {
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
            // Compares addresses, not text: the box works directly on the configuration's buffer,
            // so no later step has to copy the keyword over.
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
            // The check box toggles the screen's own flag through this pointer; Next hands that
            // same flag to the matchmaking.
            EXPECT_EQ(settings->pDoNotMatchBox->pValue, &settings->bDoNotMatch);
            EXPECT_EQ(settings->pDoNotMatchBox->getParentObject(), settings->pAdvancedBox);
            check(settings->pPortBox, L"Server port", L"Enter a specific UDP port, or 0 for random (recommended)",
                  Vector(48, -100, 0), 96);
            EXPECT_EQ(settings->pPortBox->captionLocation, 6);
            EXPECT_EQ(settings->pPortBox->maxLength, 5);
            // Five digits still allow 99999, which is no valid port, so the limit of 65535 has to
            // be applied when the text is read.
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
        // Compares pointers one by one, so two items in swapped places fail even though the count
        // is right.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(settings->getNavigationItem(static_cast<int>(i)), expected[i]) << i;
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
    // Locked with 2 stored: the maximum is 1 and the stored value drops to 1. Locked with 1
    // stored: nothing to lower. Unlocked: the maximum is 2 and the stored 2 stays.
    const Case cases[] = {{0, 2, 1, 1}, {0, 1, 1, 1}, {1, 2, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unlock " << c.unlockOn << ", difficulty " << c.stored);
        SetupScreenRig rig;
        // The unlock and the difficulty must be in the profile before the constructor runs,
        // because it reads both.
        rig.profile().unlockableOn[UNLOCKABLEDIFFICULTY2] = c.unlockOn;
        rig.profile().difficulty = c.stored;
        // Created apart from show, so the checks below see what the constructor alone has done,
        // before any frame runs.
        auto* settings = new ContextGameSettings(2, false);
        EXPECT_EQ(rig.profile().difficulty, c.afterBuild);
        EXPECT_EQ(settings->pDifficultyChoice->maxValue, c.maxValue);
        rig.show(settings);
    }
}

// A friends game cannot go on without a keyword; one typed character is
// enough. A 16th is refused, and the field holds what the box shows.
TEST(GameSettings, FriendsGameNeedsAKeyword) {
    SetupScreenRig rig;
    auto* settings = rig.show(new ContextGameSettings(3, true));
    // The keyword starts empty here, so Next is already disabled once the screen is shown.
    EXPECT_TRUE(settings->pNextButton->bItemDisabled);
    rig.tap(settings, settings->pNextButton);
    EXPECT_EQ(rig.active(), settings);

    rig.type(settings->pKeywordBox, L'k');
    EXPECT_STREQ(rig.global->config.networkKeyword, "k");
    // Typing fills the field at once, but the state of Next is brought up to date by a frame.
    rig.frame();
    EXPECT_FALSE(settings->pNextButton->bItemDisabled);

    // Fourteen more characters after the k make fifteen, exactly the box's limit.
    for (wchar_t c : std::wstring(L"eyword-chicks+")) rig.type(settings->pKeywordBox, c);
    EXPECT_STREQ(rig.global->config.networkKeyword, "keyword-chicks+");
    rig.type(settings->pKeywordBox, L'!');
    EXPECT_EQ(settings->pKeywordBox->text, L"keyword-chicks+");
    EXPECT_STREQ(rig.global->config.networkKeyword, "keyword-chicks+");

    // Emptied again: Next greys out.
    for (int i = 0; i < 15; ++i) rig.type(settings->pKeywordBox, 8);
    // Fifteen backspaces, sent as character 8, have removed the fifteen characters; a zero first
    // byte is the empty keyword.
    EXPECT_EQ(rig.global->config.networkKeyword[0], 0);
    rig.frame();
    EXPECT_TRUE(settings->pNextButton->bItemDisabled);
}

// The box starts with the field's text and stores whole characters only:
// eleven three-byte characters leave ten in the 31 bytes.
TEST(GameSettings, KeywordFieldKeepsWholeCharacters) {
    SetupScreenRig rig;
    char field[32];
    // Filled with x so that a missing terminator or leftover bytes would show up in the text read
    // back.
    std::memset(field, 'x', sizeof field);
    // Seven bytes of text and the terminator make the 8 copied. The literal is split before the e
    // because a hex escape takes in every hex digit that follows, and e is one.
    std::memcpy(field,
                "Gr\xC3\xBC\xC3\x9F"
                "e",
                8);
    MenuEditBoxField box(L"Game keyword", L"", field, 15, 0, 50, 0);
    EXPECT_EQ(box.text, L"Gr\u00fc\u00dfe");
    // The field holds UTF-8 bytes, so the box's own wide-string binding stays unused and storeText
    // does the writing.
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
    // With one letter in front, 1 + 30 bytes fill the 31 exactly. With two, a tenth euro sign
    // would end at 32, so nine remain and 29 bytes are stored. No text exceeds 13 characters, so
    // the byte limit does the cutting, not the box's 15 characters.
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
        // The text is assigned directly instead of typed, so it has to be stored by an explicit
        // call.
        box.storeText();
        // Reading stops at the first zero byte. The empty text after a longer one therefore passes
        // only if the terminator is written anew each time.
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
    // 65535 passes unchanged and 65536 is the first value to be cut. Leading zeros do not count:
    // 007 is stored as 7.
    const Case cases[] = {
        {L"", 0}, {L"0", 0}, {L"23016", 23016}, {L"65535", 65535}, {L"65536", 65535}, {L"99999", 65535}, {L"007", 7},
    };
    SetupScreenRig rig;
    rig.global->config.forcedServerPort = 4321;
    auto* settings = rig.show(new ContextGameSettings(3, false));
    // Showing the screen must not lose the stored port: the text starts from it, so reading the
    // text back gives 4321 again.
    EXPECT_EQ(rig.global->config.forcedServerPort, 4321);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // Set past the box and its digit filter; the next frame reads the text into the
        // configuration.
        settings->serverPortText = c.text;
        rig.frame();
        EXPECT_EQ(rig.global->config.forcedServerPort, c.stored);
    }
    // Text that is no number, as a bound string could hold.
    EXPECT_EQ(ContextGameSettings::parseServerPort(L"x12"), 0);
    // Reading stops at the first character that is no digit and keeps what came before it.
    EXPECT_EQ(ContextGameSettings::parseServerPort(L"12x"), 12);
    // Twenty nines do not fit even in a 64-bit integer, yet the result must still be the limit and
    // not a wrapped number.
    EXPECT_EQ(ContextGameSettings::parseServerPort(L"99999999999999999999"), 65535);

    // Typed into the box once the advanced options are open: digits only.
    rig.clickAt(settings, 0.0f, -50.0f);
    // The click has to take effect and the advanced options have to open before the port box can
    // take keys.
    rig.frame();
    rig.frame();
    ASSERT_TRUE(settings->pAdvancedBox->bExpanded);
    // The box holds at most five characters, so five backspaces clear whatever the cases above
    // left in it.
    for (int i = 0; i < 5; ++i) rig.type(settings->pPortBox, 8);
    // The refused letter does not use up one of the five places: 2, 7, 9, 0 and 0 all fit.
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
    // Only type 3 depends on a master server; types 1 and 2 go on without one. The last row leaves
    // the configuration's address empty and sets just the run's override, which must be enough.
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
        SetupScreenRig rig;
        rig.global->config.masterServerAddress = c.master;
        // Address and port of the override go together: a row with port 0 clears both, otherwise
        // the address is the local machine.
        rig.engine().masterServerOverrideIP = c.overridePort ? 0x7F000001u : 0;
        rig.engine().masterServerOverridePort = c.overridePort;
        // Every row gets a keyword, because the friends rows could not press Next without one.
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
            // The settings stay open and no matchmaking is requested, so the player can still
            // change something or run the wizard.
            EXPECT_FALSE(settings->bCloseRequested);
            EXPECT_TRUE(rig.requests.empty());
            // Its OK leaves the settings on top.
            rig.tap(box, box->pButton1.get());
            // The message box leaves the stack with this frame; after that the settings are active
            // again.
            rig.frame();
            EXPECT_EQ(rig.active(), settings);
        } else {
            EXPECT_TRUE(settings->bCloseRequested);
            EXPECT_EQ(rig.activeClass(), classNameOf<RecordedNetManager>());
            // Exactly one request, carrying the game type, the friends flag and the ignore flag of
            // this row; a second one would fail the comparison.
            EXPECT_EQ(rig.requests, (std::vector<NetManagerRequest>{{c.gameType, c.bFriendsGame, c.bDoNotMatch}}));
        }
        // Each row sets both values for itself, but nothing after the last row would clear its
        // override.
        rig.engine().masterServerOverrideIP = 0;
        rig.engine().masterServerOverridePort = 0;
    }
}

// Unlockables and the network wizard open over the settings, which stay.
TEST(GameSettings, UnlockablesAndWizardOpenOverTheScreen) {
    // A pointer to member names the button before a screen exists, so one table serves for the new
    // screen that each row creates.
    struct Case {
        MenuButton* ContextGameSettings::*button;
        std::string opens;
    };
    const Case cases[] = {
        {&ContextGameSettings::pUnlockablesButton, classNameOf<ContextCareerUnlockables>()},
        {&ContextGameSettings::pNetworkWizardButton, classNameOf<ContextNetworkWizard>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens);
        SetupScreenRig rig;
        // An internet game, since the network wizard button is null for the local kinds and could
        // not be tapped.
        auto* settings = rig.show(new ContextGameSettings(3, false));
        rig.tap(settings, settings->*c.button);
        EXPECT_EQ(rig.activeClass(), c.opens);
        EXPECT_FALSE(settings->bCloseRequested);
        // Escape goes in with the first frame and is no longer passed in the second; after both,
        // the opened screen is gone and the settings are on top.
        rig.frame({DIK_ESCAPE});
        rig.frame();
        EXPECT_EQ(rig.active(), settings);
    }
}
