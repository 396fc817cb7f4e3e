/*
 * Lays out four check boxes whose values live in the global configuration. Each box is given the
 * address of its flag, so the constructor is all the code there is: no tick or close handler
 * copies values back. The configuration object must therefore outlive the screen.
 */
#include "menu/ContextGameplayOptions.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/MenuValueItem.h"

ContextGameplayOptions::ContextGameplayOptions() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    const float s = static_cast<float>(rowStep);
    GameConfiguration& config = GLOBAL->config;
    pTitle = addTitle(language.getText(TEXT_GAMEPLAY));

    auto addBox = [this, &language](int captionId, int tooltipId, bool* pValue, float y) {
        auto* item = new MenuValueItem(language.getText(captionId), language.getText(tooltipId), pValue, 0.0f, y, 0.0f);
        addItem(item, false);
        return item;
    };
    // The rows sit evenly about y = 0: with a row step of 40 they would lie at 60, 20, -20 and
    // -60.
    pTutorialItem = addBox(TEXT_TUTORIAL, TEXT_TUTORIALHINT, &config.bTutorialHints, 1.5f * s);
    pSatelliteAutoFireItem = addBox(TEXT_SATELLITEAUTOFIRE, TEXT_SATELLITEAUTOFIREHINT, &config.bSatelliteAutofire, 0.5f * s);
    pMissionProgressItem = addBox(TEXT_SHOWMISSIONPROGRESS, TEXT_SHOWMISSIONPROGRESSHINT, &config.bShowMissionProgress, -0.5f * s);
    // Only stored: nothing reads it yet.
    pAllowCheatsItem = addBox(TEXT_ALLOWCHEATS, TEXT_ALLOWCHEATSHINT, &config.bAllowCheats, -1.5f * s);
    pBackButton = addBackButton(language.getText(TEXT_BACK));
}
