/*
 * Edits the profile and the configuration in place: most items hold a pointer to the very field
 * they change, so there is no separate step that applies the settings. The exceptions are the
 * port, which goes through serverPortText and parseServerPort, and bDoNotMatch, which is handed on
 * when Next starts the net manager. The constructor decides by game type which items exist, and
 * tickContents then reacts to their clicks.
 */
#include "game/screens/ContextGameSettings.h"

#include <algorithm>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "app/Unlockable.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/GameType.h"
#include "fx/TextLabel.h"
#include "game/screens/ContextCareerUnlockables.h"
#include "game/screens/MenuEditBoxField.h"
#include "game/screens/NetManagerLauncher.h"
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
#include "platform/WideText.h"

ContextGameSettings::ContextGameSettings(int32_t gameType_, bool bFriendsGame_)
    : gameType(gameType_), bFriendsGame(bFriendsGame_) {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    ProfileData& profile = *Global::currentProfile();
    GameConfiguration& config = GLOBAL->config;
    serverPortText = formatString(L"%d", static_cast<int>(config.forcedServerPort));

    const bool bTopDifficulty = profile.unlockableOn[UNLOCKABLEDIFFICULTY2] != 0;
    // The choice below edits profile.difficulty directly and its upper bound is 1 while the top
    // one is locked, so a stored 2 has to become 1 first or it would lie outside the range.
    if (!bTopDifficulty && profile.difficulty > 1) profile.difficulty = 1;

    const float r = static_cast<float>(rowStep);
    const float w = static_cast<float>(sideLine);
    const float h = static_cast<float>(topLine);
    const bool bInternet = gameType == GAME_INTERNET;

    pTitle = addTitle(language.getText(TEXT_NETOPTIONSTITLE));

    // The difficulty rules only games hosted here; a wingman game always is.
    const std::wstring difficultyHint =
        gameType == GAME_LOCAL_TWO_PLAYERS ? std::wstring() : language.getText(TEXT_NETOPTIONSDIFFICULTYHINT);
    pDifficultyChoice =
        new MenuTextChoice(language.getText(TEXT_NETOPTIONSDIFFICULTY), difficultyHint, &profile.difficulty, 0,
                           bTopDifficulty ? 2 : 1, 0.0f, 3.0f * r, 0.0f, TEXT_ENUMDIFFICULTY0);
    addItem(pDifficultyChoice, false);

    // The chapter after the highest planet is offered too: with highestPlanet 3 the range is 1 to
    // 4.
    pChapterRange = new MenuRange(language.getText(TEXT_SOLOSTARTINGPLANET), L"", &profile.startingChapter, 1,
                                  profile.highestPlanet + 1, 0.0f, 2.0f * r, 0.0f, 1);
    addItem(pChapterRange, false);

    pUnlockablesButton = new MenuButton(language.getText(TEXT_UNLOCKABLESDOTS), L"", 0.0f, 0.0f, 0.0f);
    addItem(pUnlockablesButton, false);

    // The keyword box and the search range stand on the same row, y = r; the friends flag makes
    // sure that only one of them is built.
    if (bInternet && bFriendsGame) {
        pKeywordBox =
            new MenuEditBoxField(language.getText(TEXT_NETOPTIONSKEYWORD), language.getText(TEXT_NETOPTIONSKEYWORDHINT),
                                 config.networkKeyword, KEYWORD_LENGTH, 0.0f, r, 0.0f);
        addItem(pKeywordBox, false);
    }

    if (bInternet && !bFriendsGame) {
        pSearchRangeChoice =
            new MenuTextChoice(language.getText(TEXT_NETOPTIONSRANGE), language.getText(TEXT_NETOPTIONSRANGEHINT),
                               &config.searchRange, 0, 2, 0.0f, r, 0.0f, TEXT_ENUMNETRANGE0);
        addItem(pSearchRangeChoice, false);

        pAdvancedBox = new MenuButtonGraphic(language.getText(TEXT_ADVANCEDOPTIONS), 0.0f, -1.5f * r - 10.0f, 0.0f,
                                             576.0f, 120.0f);
        appendChild(pAdvancedBox);
        // Children of the box, so that they show once it opens, but reached
        // by the keys as this screen's own.
        pDoNotMatchBox =
            new MenuValueItem(language.getText(TEXT_NETOPTIONSDONOTMATCH),
                              language.getText(TEXT_NETOPTIONSDONOTMATCHHINT), &bDoNotMatch, -231.0f, -2.0f * r, 0.0f);
        pDoNotMatchBox->captionLocation = layoutDirection.captionTrailing;
        pAdvancedBox->appendChild(pDoNotMatchBox);
        addNavigationItem(pDoNotMatchBox);
        pPortBox =
            new MenuEditBox(language.getText(TEXT_NETOPTIONSFORCEPORT), language.getText(TEXT_NETOPTIONSFORCEPORTHINT),
                            &serverPortText, PORT_LENGTH, 48.0f, -2.0f * r, 0.0f, PORT_BOX_WIDTH, L"0123456789");
        pPortBox->captionLocation = layoutDirection.captionTrailing;
        pAdvancedBox->appendChild(pPortBox);
        addNavigationItem(pPortBox);
    }

    if (bInternet) {
        pNetworkWizardButton = new MenuButton(language.getText(TEXT_NETWORKWIZARDDOTS), L"", 0.0f, -h, 0.0f);
        addItem(pNetworkWizardButton, false);
    }

    pBackButton = addBackButton(language.getText(TEXT_BACK));
    pNextButton = new MenuButton(language.getText(TEXT_NEXT), L"", w - 80.0f, -h, 0.0f);
    pNextButton->setWidth(160);
    addItem(pNextButton, false);
}

void ContextGameSettings::tickContents(double time_, double delta_) {
    GameConfiguration& config = GLOBAL->config;
    // Decided before the items tick, so a click in this frame meets a Next button that matches the
    // keyword as it stood when the frame began. An empty keyword keeps Next disabled.
    if (bFriendsGame) pNextButton->bItemDisabled = config.networkKeyword[0] == 0;

    ContextMenu::tickContents(time_, delta_);

    ContextManager& stack = *GLOBAL->pContextManager;
    if (pUnlockablesButton->takeClicked()) stack.push(new ContextCareerUnlockables());
    // The wizard button exists for internet games only, hence the null test.
    if (pNetworkWizardButton && pNetworkWizardButton->takeClicked()) stack.push(new ContextNetworkWizard());
    if (pNextButton->takeClicked()) {
        const NetAddress master = config.getMasterServerAddress();
        // Address and port both zero mean that no master server is known. Only internet games need
        // one, so LAN and wingman games skip this test. The screen stays open beneath the message
        // and Next can be tried again.
        if (gameType == GAME_INTERNET && master.getIP() == 0 && master.getPort() == 0) {
            auto* box = new ContextMessageBox();
            box->message = OQA->pLanguage->getText(TEXT_NETGAMESUNAVAILABLE);
            box->build();
            stack.push(box);
        } else {
            bCloseRequested = true;
            NetManagerLauncher::push(gameType, bFriendsGame, bDoNotMatch);
        }
    }

    // Runs every frame, even when there is no port box: the text is then still what the
    // constructor wrote, and a port from 0 to 65535 comes back unchanged.
    config.forcedServerPort = parseServerPort(serverPortText);
}

// Stops at the first character that is not a digit, so "80a5" gives 80 and "a5" gives 0. "99999"
// reaches 9999, is cut from 99999 to 65536 and returned as 65535. The cut inside the loop also
// keeps the product at 655369 or less, so a text of any length cannot overflow.
int32_t ContextGameSettings::parseServerPort(const std::wstring& text) {
    int32_t port = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') break;
        // Past the largest port nothing more can change the result.
        port = std::min<int32_t>(port * 10 + (c - L'0'), 65536);
    }
    return std::min<int32_t>(port, 65535);
}
