#include "menu/ContextNetworkWizard.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"

ContextNetworkWizard::ContextNetworkWizard() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    pTitle = addTitle(language.getText(TEXT_NETWORKWIZARD));
    pIntroLine = new TextLabel(language.getText(TEXT_NETTESTINTRO1), GLOBAL->fontMedium, 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f);
    appendChild(pIntroLine);
    pBackButton = addBackButton(language.getText(TEXT_CANCEL));
    pFinishButton = new MenuButton(language.getText(TEXT_FINISH), L"", static_cast<float>(sideLine - 80),
                                   static_cast<float>(-topLine), 0.0f);
    pFinishButton->setWidth(160);
    addItem(pFinishButton, false);
}

void ContextNetworkWizard::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    if (pFinishButton->takeClicked()) {
        bCloseRequested = true;
        GLOBAL->config.networkConfigured = true;
    }
}
