/*
 * Builds a menu page of three choices, each given a pointer to its touch setting in the global
 * configuration, and keeps explanatory texts in step with the first two. The constructor places
 * the items and fills the texts once; after that, a tick in which either item reports a click
 * rebuilds both. The texts hang under a holder of their own, so a rebuild leaves the title, items
 * and Back button alone.
 */
#include "menu/ContextTouchscreenSettings.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextBlockLabel.h"
#include "fx/TextLabel.h"
#include "menu/MenuTextChoice.h"

ContextTouchscreenSettings::ContextTouchscreenSettings() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    GameConfiguration& config = GLOBAL->config;
    pTitle = addTitle(language.getText(TEXT_DEVICE_TOUCHSCREEN));
    pDescriptionHolder = new OqaBase();
    appendChild(pDescriptionHolder);

    // Fixed heights, not on the row step: the descriptions stand between.
    pControlMethodItem = new MenuTextChoice(language.getText(TEXT_CONTROLMETHOD), L"", &config.touchControlMethod, 0, 1,
                                            0.0f, 125.0f, 0.0f, TEXT_ENUMCONTROLMETHOD0);
    addItem(pControlMethodItem, false);
    pFiringModeItem = new MenuTextChoice(language.getText(TEXT_FIRINGMETHOD), L"", &config.touchFiringMethod, 0, 3,
                                         0.0f, 0.0f, 0.0f, TEXT_ENUMFIRINGMETHOD0);
    addItem(pFiringModeItem, false);
    pSensitivityItem = new MenuTextChoice(language.getText(TEXT_IOS_SENSITIVITY), L"", &config.touchDragSensitivity, 0,
                                          4, 0.0f, -125.0f, 0.0f, TEXT_IOS_ENUMSENSITIVITY0);
    addItem(pSensitivityItem, false);
    pBackButton = addBackButton(language.getText(TEXT_BACK));
    // Comes last because it fills the holder created above; the page then opens with its texts in
    // place.
    updateDescriptions();
}

void ContextTouchscreenSettings::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    // A press that changed nothing rebuilds too; a second one waits a frame.
    if (pControlMethodItem->takeClicked() || pFiringModeItem->takeClicked()) updateDescriptions();
}

void ContextTouchscreenSettings::updateDescriptions() {
    // Cleared before the font check, so without a small font the holder ends up empty rather than
    // showing outdated texts.
    pDescriptionHolder->destroyChildren();
    const GameConfiguration& config = GLOBAL->config;
    FontQuad* font = GLOBAL->fontSmall;
    if (!font) return;
    const auto width = static_cast<float>(menuScreenWidth());
    auto addDescription = [&](int textId, float y) {
        TextLabel layout(OQA->pLanguage->getText(textId), font, 0xFFFFFFFFu, 0.0f, y, 0.0f);
        layout.bShadow = 0;
        pDescriptionHolder->appendChild(new TextBlockLabel(layout, width, -1.0f));
    };
    // The stored values may lie outside the ranges until a press clamps them.
    if (config.touchControlMethod >= 0 && config.touchControlMethod <= 1)
        addDescription(TEXT_ENUMCONTROLMETHOD0DESC + config.touchControlMethod, 95.0f);
    // The value is added to the first text id, so the four ids must be consecutive: method 2 shows
    // TEXT_ENUMFIRINGMETHOD0DESC + 2. Outside 0 to 3 no text is added.
    if (config.touchFiringMethod >= 0 && config.touchFiringMethod <= 3)
        addDescription(TEXT_ENUMFIRINGMETHOD0DESC + config.touchFiringMethod, -30.0f);
}
