/*
 * Shows one choice button with a description for each way to play and turns the chosen row into
 * the next screen. The buttons write their row number into chosenRow, which indexes ROWS; that
 * table alone decides the game type, the friends flag and whether the network must be set up
 * first. The choice takes effect only when Next is clicked.
 */
#include "game/screens/ContextFlyMission.h"

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/GameType.h"
#include "fx/TextLabel.h"
#include "game/screens/ContextGameSettings.h"
#include "game/screens/ContextSoloGame.h"
#include "game/screens/NetManagerLauncher.h"
#include "menu/ContextManager.h"
#include "menu/ContextNetworkWizard.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuChoiceButton.h"

// The row number is both the index here and the value a button writes, and PLAYBACK_ROW must stay
// the last row, since release mode cuts the list off there. The two internet rows share a game
// type and differ only in the friends flag.
const ContextFlyMission::Row ContextFlyMission::ROWS[NUM_ROWS] = {
    {TEXT_LOCALGAME, TEXT_LOCALGAMETEXT, GAME_LOCAL, false, false},
    {TEXT_DOUBLEGAME, TEXT_DOUBLEGAMETEXT, GAME_LOCAL_TWO_PLAYERS, false, false},
    {TEXT_LANGAME, TEXT_LANGAMETEXT, GAME_LAN, false, true},
    {TEXT_INTERNETPRIVATEGAME, TEXT_INTERNETPRIVATEGAMETEXT, GAME_INTERNET, true, true},
    {TEXT_INTERNETGAME, TEXT_INTERNETGAMETEXT, GAME_INTERNET, false, true},
    {TEXT_PLAYBACKGAME, TEXT_PLAYBACKGAMETEXT, GAME_PLAYBACK, false, false},
};

ContextFlyMission::ContextFlyMission() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;

    // The rows stand a quarter wider apart than the menu's rows.
    const int row = rowStep * 5 / 4;
    const int screenWidth = OQA->pGraphics ? OQA->pGraphics->logicalWidth : 800;
    const float buttonX = static_cast<float>(-(screenWidth / 4));
    // On an 800 wide screen this is 30 - 200 = -170, or +170 where the layout sign is -1.
    const float descriptionX = static_cast<float>(30 - screenWidth / 4) * layoutDirection.layoutSignF;

    pTitle = addTitle(language.getText(TEXT_FLYMISSIONTITLE));
    const int rows = OQA->bReleaseMode ? PLAYBACK_ROW : NUM_ROWS;
    for (int i = 0; i < rows; ++i) {
        // Row 0 stands two steps above the centre, row 4 two below it, and the playback row, when
        // present, three below.
        const float y = static_cast<float>((2 - i) * row);
        rowButtons[i] = new MenuChoiceButton(language.getText(ROWS[i].captionId), L"", &chosenRow, i, buttonX, y, 0.0f);
        addItem(rowButtons[i], false);
        auto* description = new TextLabel(language.getText(ROWS[i].descriptionId), GLOBAL->fontSmall, 0xFF805900u,
                                          descriptionX, y - 15.0f, 0.0f);
        description->flags = layoutDirection.alignLeading;
        description->bShadow = 0;
        appendChild(description);
        rowDescriptions[i] = description;
    }

    pCancelButton = addBackButton(language.getText(TEXT_CANCEL));
    pNextButton = new MenuButton(language.getText(TEXT_NEXT), L"", static_cast<float>(sideLine - 80),
                                 static_cast<float>(-topLine), 0.0f);
    pNextButton->setWidth(160);
    addItem(pNextButton, false);
}

void ContextFlyMission::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);

    // Checked before the table is indexed, because chosenRow is written from outside through the
    // pointer the buttons hold.
    if (chosenRow < 0 || chosenRow >= NUM_ROWS) OQA_FATAL(L"Should not be here.");
    const Row& chosen = ROWS[chosenRow];

    if (!pNextButton->takeClicked()) return;
    OQA_LOG(L"Starting net manager for gametype %d, bFriendsGame=%d", static_cast<int>(chosen.gameType),
            static_cast<int>(chosen.bFriendsGame));
    bCloseRequested = true;
    ContextManager& stack = *GLOBAL->pContextManager;
    // This test must come before the game type is looked at, or a LAN or internet game would open
    // its settings without a network set-up. The wizard replaces the settings screen here rather
    // than preceding it.
    if (chosen.bNeedsNetworkSetup && !GLOBAL->config.networkConfigured) {
        stack.push(new ContextNetworkWizard());
    } else if (chosen.gameType == GAME_PLAYBACK) {
        NetManagerLauncher::push(GAME_PLAYBACK, false, false);
    } else if (chosen.gameType == GAME_LOCAL) {
        stack.push(new ContextSoloGame());
    } else {
        // What is left here is the wingman game, LAN and both internet rows.
        stack.push(new ContextGameSettings(chosen.gameType, chosen.bFriendsGame));
    }
}
