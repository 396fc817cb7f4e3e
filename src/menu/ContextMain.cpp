/*
 * Stacks the logo, the player selector and a column of buttons, then polls those buttons each tick
 * to decide which screen to push. Pushed screens cover this one without destroying it, so the
 * constructor runs once while onActivate runs again on each return. Starting a game goes through
 * the virtual startGame, which leaves the menu itself unaware of what a game is.
 */
#include "menu/ContextMain.h"

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/ContextCredits.h"
#include "menu/ContextHallOfFame.h"
#include "menu/ContextManager.h"
#include "menu/ContextOptions.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuLinkButton.h"
#include "menu/MenuPlayerSelector.h"
#include "menu/TitleLogo.h"

ContextMain::ContextMain() {
    bDeleteOnClose = true;
    // When the back key would close this screen, the stack pushes a Yes/No box instead, and Yes
    // closes the screen beneath it. If no other screen is left, the stack then ends the menus. The
    // flag also makes navigateByKeys ignore the joysticks' back buttons here.
    bConfirmEscape = true;
    pBefore = GLOBAL->menuBackground;
    pAfter = GLOBAL->menuLayer;

    const Language& language = *OQA->pLanguage;
    const float s = static_cast<float>(rowStep);
    const float top = static_cast<float>(topLine);
    const float side = static_cast<float>(sideLine);
    // Without graphics the height counts as 480, as in menuScreenHeight: half is 240, which puts
    // the logo's position at y = 130.
    const float halfHeight = static_cast<float>((OQA->pGraphics ? OQA->pGraphics->logicalHeight : 480) / 2);

    pTitleLogo = new TitleLogo();
    pTitleLogo->setScale(0.75f);
    pTitleLogo->position = Vector(0.0f, halfHeight - 110.0f, 0.0f);
    pTitleLogo->updateVisuals();
    appendChild(pTitleLogo);

    pPlayerSelector = new MenuPlayerSelector();
    addItem(pPlayerSelector, false);

    pStartGameButton = new MenuButton(language.getText(TEXT_STARTGAME), L"", 0.0f, -s, 0.0f);
    addItem(pStartGameButton, false);
    pHighScoresButton = new MenuButton(language.getText(TEXT_HIGHSCORES), L"", 0.0f, -2.0f * s, 0.0f);
    addItem(pHighScoresButton, false);
    pOptionsButton = new MenuButton(language.getText(TEXT_OPTIONSDOTS), L"", 0.0f, -3.0f * s, 0.0f);
    addItem(pOptionsButton, false);
    pCreditsButton = new MenuButton(language.getText(TEXT_CREDITS), L"", 0.0f, -4.0f * s, 0.0f);
    addItem(pCreditsButton, false);
    pCreditsButton->setWidth(160);

    pWebsiteButton =
        new MenuLinkButton(language.getText(TEXT_WEBSITE), language.getText(TEXT_WEBSITEHINT), side - 80.0f, -top, 0.0f);
    addItem(pWebsiteButton, false);
    pWebsiteButton->address = websiteAddress();
    pWebsiteButton->setWidth(160);

    // Mirrors the website button on the bottom line: with side at 300, that one stands at x = 220
    // and this one at -220.
    pQuitButton = new MenuBackButton(language.getText(TEXT_QUIT), L"", 80.0f - side, -top, 0.0f);
    pQuitButton->setWidth(160);
    addItem(pQuitButton, false);
}

std::wstring ContextMain::websiteAddress() { return OQA->getWebAddress(WEBSITE_PATH); }

void ContextMain::startGame() {}

void ContextMain::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);

    // A deliberate crash, to try the fatal-error path in a shipped build.
    if (const OqaInput* input = OQA->pInput; input && input->isKeyDown(DIK_X) && input->modifierState == 4)
        oqaFatal("tickContents", "ContextMain", CRASH_LINE, L"Crash requested.");

    if (pStartGameButton->takeClicked()) startGame();
    // The options button may be null here; the other three must exist whenever this runs. Clicks
    // are tested independently, so if several were taken in one tick, the screen pushed last would
    // be on top.
    if (pOptionsButton && pOptionsButton->takeClicked()) GLOBAL->pContextManager->push(new ContextOptions());
    if (pHighScoresButton->takeClicked()) GLOBAL->pContextManager->push(new ContextHallOfFame());
    if (pCreditsButton->takeClicked()) GLOBAL->pContextManager->push(new ContextCredits());
}

// The stack calls this on first showing and again after a covering screen is popped, even a
// confirmation box answered No, so the save runs then too.
void ContextMain::onActivate(bool bFirstTime) {
    ContextMenu::onActivate(bFirstTime);
    // Every return to the main menu is a point where nothing is half done; a
    // save that fails is kept in the flag the pause menu reads, and one that
    // works clears it.
    GLOBAL->saveUserData();
}
