/*
 * Binds the detail level to a two-way choice and opens the advanced settings on request. The
 * choice works directly on the configuration field, so only the button needs handling in
 * tickContents, which pushes a new screen over this one.
 */
#include "menu/ContextGraphicsOptions.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/ContextAdvancedGraphics.h"
#include "menu/ContextManager.h"
#include "menu/MenuButton.h"
#include "menu/MenuTextChoice.h"

ContextGraphicsOptions::ContextGraphicsOptions() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    pTitle = addTitle(language.getText(TEXT_GRAPHICS));
    // Only stored: effects read the level themselves, the graphics service
    // takes it at the next application of the configuration.
    pDetailItem = new MenuTextChoice(language.getText(TEXT_DETAIL), language.getText(TEXT_DETAILHINT),
                                     &GLOBAL->config.detailLevel, 0, 1, 0.0f, 0.0f, 0.0f, TEXT_ENUMDETAIL0);
    // The choice runs from 0 to 1, both included, so a further level needs a larger upper bound.
    addItem(pDetailItem, false);
    pAdvancedButton = new MenuButton(language.getText(TEXT_ADVANCEDOPTIONS), L"", static_cast<float>(sideLine - 128),
                                     static_cast<float>(-topLine), 0.0f);
    addItem(pAdvancedButton, false);
    pBackButton = addBackButton(language.getText(TEXT_BACK));
}

void ContextGraphicsOptions::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    // Polled after the base tick; a new screen is made for each click, as these screens are
    // deleted on closing.
    if (pAdvancedButton->takeClicked()) GLOBAL->pContextManager->push(new ContextAdvancedGraphics());
}
