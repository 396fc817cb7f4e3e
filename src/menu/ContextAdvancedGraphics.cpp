#include "menu/ContextAdvancedGraphics.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/VideoMode.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/MenuRange.h"
#include "menu/MenuTextChoice.h"
#include "menu/MenuValueItem.h"

ContextAdvancedGraphics::ContextAdvancedGraphics() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    GameConfiguration& config = GLOBAL->config;
    const float s = static_cast<float>(rowStep);
    const float d = layoutDirection.layoutSignF;

    // The names of the live modes, and the current size's position among
    // them (the last of equal sizes).
    const OqaGraphics* graphics = OQA->pGraphics;
    for (int i = 0; const VideoMode* mode = modeAt(i); ++i) {
        modeNames.push_back(mode->getDescription());
        if (graphics && mode->width == graphics->videoModeWidth && mode->height == graphics->videoModeHeight) {
            selectedMode = i;
            bCurrentSizeListed = true;
        }
    }
    initialMode = selectedMode;

    pTitle = addTitle(language.getText(TEXT_ADVANCEDOPTIONS));
    const float y0 = static_cast<float>(static_cast<int>(2.5f * s));
    pVideoModeItem =
        new MenuTextChoice(language.getText(TEXT_VIDEOMODE), language.getText(TEXT_VIDEOMODEHINT), &selectedMode, 0,
                           static_cast<int>(modeNames.size()) - 1, 0.0f, y0, 0.0f, &modeNames);
    addItem(pVideoModeItem, false);
    pMaxFpsItem = new MenuRange(language.getText(TEXT_MAXIMUMFPS), language.getText(TEXT_MAXIMUMFPSHINT),
                                &config.maxFps, 25, 125, 0.0f, y0 - s, 0.0f, 5);
    addItem(pMaxFpsItem, false);

    auto addBox = [this, &language](int captionId, int tooltipId, bool* pValue, float x, float y) {
        auto* item = new MenuValueItem(language.getText(captionId), language.getText(tooltipId), pValue, x, y, 0.0f);
        addItem(item, false);
        return item;
    };
    pFullScreenItem = addBox(TEXT_FULLSCREEN, TEXT_FULLSCREENHINT, &config.bFullScreen, -103.0f * d, y0 - 2.0f * s);
    pLetterboxItem = addBox(TEXT_LETTERBOX, TEXT_LETTERBOXHINT, &config.bAllowLetterbox, 103.0f * d, y0 - 2.0f * s);
    pVSyncItem = addBox(TEXT_VSYNC, TEXT_VSYNCHINT, &config.bVSync, -103.0f * d, y0 - 3.0f * s);
    pBilinearFilterItem =
        addBox(TEXT_BILINEARFILTER, TEXT_BILINEARFILTERHINT, &config.bBilinearFiltering, -103.0f * d, y0 - 4.0f * s);
    // The screen stack reads the flag every frame, so the counter follows at once.
    pShowFpsItem = addBox(TEXT_SHOWFPS, TEXT_SHOWFPSHINT, &config.bShowFps, -103.0f * d, y0 - 5.0f * s);
    pBackButton = addBackButton(language.getText(TEXT_BACK));
    // Disabled from the first frame when full screen is off.
    pLetterboxItem->bItemDisabled = !config.bFullScreen;
}

const VideoMode* ContextAdvancedGraphics::modeAt(int index) {
    const OqaGraphics* graphics = OQA->pGraphics;
    if (!graphics || index < 0) return nullptr;
    int i = 0;
    for (const BasicLink* link = graphics->videoModes.firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        if (i++ == index) return static_cast<const VideoMode*>(link);
    }
    return nullptr;
}

void ContextAdvancedGraphics::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    // Letterbox means nothing in a window; its value stays for full screen.
    pLetterboxItem->bItemDisabled = !GLOBAL->config.bFullScreen;
}

void ContextAdvancedGraphics::onDeactivate(bool bClosing) {
    ContextMenu::onDeactivate(bClosing);
    if (!bClosing) return;
    // A size the list does not hold is kept unless the player picked a mode;
    // an empty list has none to pick.
    const VideoMode* mode = modeAt(selectedMode);
    if (mode && (bCurrentSizeListed || selectedMode != initialMode))
        GLOBAL->applyConfiguration(mode->width, mode->height);
    else
        GLOBAL->applyConfiguration(-1, -1);
}
