/*
 * Offers three actions on the high scores and carries out two of them here. The link button only
 * receives its address and does the rest itself, while tickContents polls the reset and upload
 * buttons after the base tick. Reset changes the shared configuration at once; upload branches on
 * whether the network is configured.
 */
#include "menu/ContextHallOfFameOptions.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "menu/ContextManager.h"
#include "menu/ContextNetworkWizard.h"
#include "menu/ContextScoreUpload.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuLinkButton.h"

ContextHallOfFameOptions::ContextHallOfFameOptions() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    const float s = static_cast<float>(rowStep);
    pTitle = addTitle(language.getText(TEXT_HIGHSCOREOPTIONS));

    // Built by hand and not through addBackButton, which places OK in the middle at x = 0.
    pOkButton = new MenuBackButton(language.getText(TEXT_OK), L"", 0.0f, static_cast<float>(-topLine), 0.0f);
    pOkButton->setWidth(160);
    addItem(pOkButton, false);

    pWorldWideButton = new MenuLinkButton(language.getText(TEXT_WORLDWIDESCORES),
                                          language.getText(TEXT_WORLDWIDESCORESHINT), 0.0f, 2.0f * s, 0.0f);
    pWorldWideButton->address = OQA->getWebAddress(SCORE_TABLE_PATH);
    addItem(pWorldWideButton, false);

    pUploadButton = new MenuButton(language.getText(TEXT_UPLOADSCORES), language.getText(TEXT_UPLOADSCORESHINT),
                                   0.0f, s, 0.0f);
    addItem(pUploadButton, false);

    // One step below the middle row, which stays empty and keeps the reset apart from the links
    // above.
    pResetButton = new MenuButton(language.getText(TEXT_RESETSCORES), language.getText(TEXT_RESETSCORESHINT),
                                  0.0f, -s, 0.0f);
    pResetButton->confirmMessage = language.getText(TEXT_CONFIRM);
    addItem(pResetButton, false);
}

void ContextHallOfFameOptions::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    if (pResetButton->takeClicked()) {
        GLOBAL->config.resetHighScores();
        // Ranks no longer mean the same entries after a reset, so a kept highlight would pulse on
        // a row the player did not earn.
        GLOBAL->highlightedHighScore = -1;
    }
    if (pUploadButton->takeClicked()) {
        // Tested at the click and not at construction. After the wizard the user is back here and
        // has to click Upload again, as nothing continues by itself.
        if (GLOBAL->config.networkConfigured)
            GLOBAL->pContextManager->push(new ContextScoreUpload());
        else
            GLOBAL->pContextManager->push(new ContextNetworkWizard());
    }
}
