/*
 * Puts the keyboard options shared by both players on one screen and leads on to the per-player
 * mappings. The constructor hands the editable rows pointers into GLOBAL->config, while the fixed
 * rows only display text. After that the tick has one job of its own: turning clicks on the two
 * player buttons into new screens on the stack.
 */
#include "menu/ContextKeyboardSettings.h"

#include <string>

#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "menu/ContextKeyboardPlayer1.h"
#include "menu/ContextKeyboardPlayer2.h"
#include "menu/ContextManager.h"
#include "menu/MenuButton.h"
#include "menu/MenuKeyBinding.h"
#include "menu/MenuTextChoice.h"

ContextKeyboardSettings::ContextKeyboardSettings() {
    // The screen stack deletes the screen after popping it, so it must be created with new and not
    // used once closed.
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    GameConfiguration& config = GLOBAL->config;
    const float s = static_cast<float>(rowStep);
    pTitle = addTitle(language.getText(TEXT_DEVICE_KEYBOARD));

    pSensitivityItem =
        new MenuTextChoice(language.getText(TEXT_SENSITIVITY), language.getText(TEXT_SENSITIVITYHINT),
                           &config.steeringSensitivity, 0, 4, 0.0f, 2.0f * s, 0.0f, TEXT_ENUMSENSITIVITY0);
    pSensitivityItem->setWidth(192);
    addItem(pSensitivityItem, false);
    pChatItem = new MenuKeyBinding(language.getText(TEXT_CONTROLSCHAT), L"", &config.chatKey, 0.0f, s, 0.0f);
    pChatItem->setWidth(192);
    addItem(pChatItem, false);

    // The fixed keys: shown in a disabled item's frame, out of key navigation.
    auto addFixed = [this, &language](int captionId, int hintId, const std::wstring& keys, float y, TextLabel** label) {
        auto* item = new MenuItem(language.getText(captionId), L"", 0.0f, y, 0.0f);
        item->bItemDisabled = true;
        item->setWidth(192);
        item->disabledTooltip = language.getText(hintId);
        // Added with appendChild, not addItem: without an entry in the navigation list,
        // findNavigationTarget cannot choose this item as a target.
        appendChild(item);
        *label = new TextLabel(keys, GLOBAL->fontMedium, FIXED_KEY_COLOUR, 0.0f, y, 0.0f);
        (*label)->flags |= 0x10;
        (*label)->bShadow = 0;
        appendChild(*label);
        return item;
    };
    // The back key's name follows the language.
    const std::wstring escape = OQA->pInput ? OQA->pInput->getKeyName(DIK_ESCAPE) : std::wstring();
    pInGameMenuItem = addFixed(TEXT_CONTROLSINGAMEMENU, TEXT_CONTROLSINGAMEMENUHINT, escape, 0.0f, &pInGameMenuKey);
    pEmergencyItem = addFixed(TEXT_CONTROLSEMERGENCY, TEXT_CONTROLSEMERGENCYHINT,
                              language.getText(TEXT_CONTROLSEMERGENCYCOMBO), -s, &pEmergencyKeys);

    // The rows above stand at 2s, s, 0 and -s; step -2s stays empty to set the two player buttons
    // apart.
    pPlayer1Button = new MenuButton(language.getText(TEXT_CONTROLS1), L"", 0.0f, -3.0f * s, 0.0f);
    addItem(pPlayer1Button, false);
    pPlayer2Button = new MenuButton(language.getText(TEXT_CONTROLS2), L"", 0.0f, -4.0f * s, 0.0f);
    addItem(pPlayer2Button, false);
    pBackButton = addBackButton(language.getText(TEXT_BACK));
}

void ContextKeyboardSettings::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    ContextManager& stack = *GLOBAL->pContextManager;
    // A push only appends the screen. The stack activates it on its next tick and calls
    // onDeactivate(false) here, so this screen stays alive beneath and returns when the mapping
    // closes.
    if (pPlayer1Button->takeClicked()) stack.push(new ContextKeyboardPlayer1());
    if (pPlayer2Button->takeClicked()) stack.push(new ContextKeyboardPlayer2());
}
