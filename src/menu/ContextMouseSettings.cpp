/*
 * Builds a title, three choice rows and a back button once, in the constructor; each row gets a
 * pointer straight into the global configuration, so nothing here copies choices back.
 */
#include "menu/ContextMouseSettings.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/MenuMouseButtonChoice.h"

ContextMouseSettings::ContextMouseSettings() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    GameConfiguration& config = GLOBAL->config;
    const float s = static_cast<float>(rowStep);
    pTitle = addTitle(language.getText(TEXT_DEVICE_MOUSE));

    // The captions, the loop and pButtonItems are fixed at three, in the order of
    // config.mouseButtons.
    static_assert(GameConfiguration::NUM_MOUSE_ACTIONS == 3);
    const int captions[3] = {TEXT_CONTROLSFIRE, TEXT_CONTROLSALTFIRE, TEXT_CONTROLSMISSILE};
    for (int i = 0; i < 3; ++i) {
        // The rows straddle the centre, first on top: with rowStep 50, y is 50, 0, -50.
        auto* item = new MenuMouseButtonChoice(
            language.getText(captions[i]), language.getText(TEXT_CONTROLSMOUSEBUTTONSHINT), &config.mouseButtons[i], 0,
            2, 0.0f, static_cast<float>(1 - i) * s, 0.0f, TEXT_ENUMCONTROLSMOUSEBUTTON0);
        item->setWidth(192);
        addItem(item, false);
        pButtonItems[i] = item;
    }
    pBackButton = addBackButton(language.getText(TEXT_BACK));
}
