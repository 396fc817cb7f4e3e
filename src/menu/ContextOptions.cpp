/*
 * Shows a column of buttons and turns each click into a new screen on the context stack. The
 * constructor places the buttons, and the frame tick asks each one for its click after the base
 * menu has run. The language button is the exception: it resets the stored language and requests a
 * restart instead of opening a screen.
 */
#include "menu/ContextOptions.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/ContextControls.h"
#include "menu/ContextGameplayOptions.h"
#include "menu/ContextGraphicsOptions.h"
#include "menu/ContextHelp.h"
#include "menu/ContextManager.h"
#include "menu/ContextNetworkWizard.h"
#include "menu/ContextSoundOptions.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"

ContextOptions::ContextOptions() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    const float s = static_cast<float>(rowStep);
    pTitle = addTitle(language.getText(TEXT_OPTIONS));

    // Creates a button without a hint on the centre line, adds it as an item and returns it, so
    // that the caller can keep the pointer for the click test.
    auto addButton = [this, &language](int textId, float y) {
        auto* button = new MenuButton(language.getText(textId), L"", 0.0f, y, 0.0f);
        addItem(button, false);
        return button;
    };
    // The rows go down by one step each: with a step of 40 they lie at 80, 40, 0, -40 and -80, and
    // the language button would follow at -120.
    pGameplayButton = addButton(TEXT_GAMEPLAY, 2.0f * s);
    pControlsButton = addButton(TEXT_CONTROLS, s);
    pGraphicsButton = addButton(TEXT_GRAPHICS, 0.0f);
    pSoundButton = addButton(TEXT_SOUND, -s);
    pNetworkWizardButton = addButton(TEXT_NETWORKWIZARD, -2.0f * s);
    // Only a multilanguage installation lets the player choose again.
    if (OQA->singleLanguage < 0) pLanguageButton = addButton(TEXT_CHANGELANGUAGE, -3.0f * s);
    pHelpButton = addButton(TEXT_HELP, static_cast<float>(-topLine));
    pHelpButton->setWidth(160);
    pBackButton = addBackButton(language.getText(TEXT_BACK));
}

void ContextOptions::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    ContextManager& stack = *GLOBAL->pContextManager;
    // None of these branches requests a close, so this menu remains on the stack beneath the
    // pushed screen.
    if (pGameplayButton->takeClicked()) stack.push(new ContextGameplayOptions());
    if (pControlsButton->takeClicked()) stack.push(new ContextControls());
    if (pGraphicsButton->takeClicked()) stack.push(new ContextGraphicsOptions());
    if (pSoundButton->takeClicked()) stack.push(new ContextSoundOptions());
    if (pNetworkWizardButton->takeClicked()) stack.push(new ContextNetworkWizard());
    // The null test comes first because the constructor creates this button only under a
    // condition.
    if (pLanguageButton && pLanguageButton->takeClicked()) {
        // The loader of the next start shows the flags; deleting the engine
        // writes the -1 into the user configuration.
        OQA->defaultLanguage = -1;
        bRestartRequested = true;
    }
    if (pHelpButton->takeClicked()) stack.push(new ContextHelp());
}
