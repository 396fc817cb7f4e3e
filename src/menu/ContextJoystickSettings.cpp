/*
 * Sets the dead zone shared by both players and leads to their mapping screens. The level bar
 * edits the configuration in place, and tickContents pushes a player's screen when its button is
 * clicked. Closing this screen applies the configuration, which also takes in what was changed on
 * the mapping screens above it.
 */
#include "menu/ContextJoystickSettings.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/ContextJoystickPlayer1.h"
#include "menu/ContextJoystickPlayer2.h"
#include "menu/ContextManager.h"
#include "menu/MenuButton.h"
#include "menu/MenuLevelBar.h"
#include "platform/WideText.h"

ContextJoystickSettings::ContextJoystickSettings() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    GameConfiguration& config = GLOBAL->config;
    const float s = static_cast<float>(rowStep);
    // The strings behind c_str() are temporaries that last until the whole statement ends, long
    // enough for the formatting.
    pTitle = addTitle(formatString(L"%s / %s", language.getText(TEXT_DEVICE_JOYSTICK).c_str(),
                                   language.getText(TEXT_DEVICE_GAMEPAD).c_str()));

    // Every press applies the configuration, so the new dead zone acts at once.
    pDeadZoneItem = new MenuLevelBar(language.getText(TEXT_JOYSTICKDEADZONE), L"", &config.joystickDeadZone, 0, 24,
                                     0.0f, 2.0f * s, 0.0f);
    addItem(pDeadZoneItem, false);
    // The row at s stays empty, setting the two buttons apart from the bar at 2s.
    pPlayer1Button = new MenuButton(language.getText(TEXT_CONTROLS1), L"", 0.0f, 0.0f, 0.0f);
    addItem(pPlayer1Button, false);
    pPlayer2Button = new MenuButton(language.getText(TEXT_CONTROLS2), L"", 0.0f, -s, 0.0f);
    addItem(pPlayer2Button, false);
    pBackButton = addBackButton(language.getText(TEXT_BACK));
}

void ContextJoystickSettings::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    ContextManager& stack = *GLOBAL->pContextManager;
    if (pPlayer1Button->takeClicked()) stack.push(new ContextJoystickPlayer1());
    if (pPlayer2Button->takeClicked()) stack.push(new ContextJoystickPlayer2());
}

void ContextJoystickSettings::onDeactivate(bool bClosing) {
    ContextMenu::onDeactivate(bClosing);
    // Skipped when another screen merely covers this one. A mapping screen on top closes earlier,
    // so a shared joystick has been settled by the time this runs.
    if (bClosing) GLOBAL->applyConfiguration(-1, -1);
}
