/*
 * Stacks the device buttons in a column and opens the settings screen of a clicked one. The
 * constructor makes the items once; after that each tick runs the menu's own part and then
 * collects the clicks, pushing a new screen on the shared context stack while this menu stays an
 * object of its own.
 */
#include "menu/ContextControls.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/ContextJoystickSettings.h"
#include "menu/ContextKeyboardSettings.h"
#include "menu/ContextManager.h"
#include "menu/ContextMouseSettings.h"
#include "menu/ContextTouchscreenSettings.h"
#include "menu/MenuButton.h"
#include "platform/WideText.h"

ContextControls::ContextControls() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    const float s = static_cast<float>(rowStep);
    pTitle = addTitle(language.getText(TEXT_CONTROLS));

    auto addButton = [this](const std::wstring& caption, float y) {
        auto* button = new MenuButton(caption, L"", 0.0f, y, 0.0f);
        addItem(button, false);
        return button;
    };
    // The rows lie one rowStep apart, down to the middle of the screen: a step of 40 puts them at
    // 80, 40 and 0.
    pKeyboardButton = addButton(language.getText(TEXT_DEVICE_KEYBOARD), 2.0f * s);
    pMouseButton = addButton(language.getText(TEXT_DEVICE_MOUSE), s);
    pJoystickButton = addButton(formatString(L"%s / %s", language.getText(TEXT_DEVICE_JOYSTICK).c_str(),
                                             language.getText(TEXT_DEVICE_GAMEPAD).c_str()),
                                0.0f);
    pBackButton = addBackButton(language.getText(TEXT_BACK));
}

void ContextControls::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    ContextManager& stack = *GLOBAL->pContextManager;
    // This pointer may be null, so it is tested before use. The other three are set in the
    // constructor and are used without a test.
    if (pTouchscreenButton && pTouchscreenButton->takeClicked()) stack.push(new ContextTouchscreenSettings());
    if (pKeyboardButton->takeClicked()) stack.push(new ContextKeyboardSettings());
    if (pMouseButton->takeClicked()) stack.push(new ContextMouseSettings());
    if (pJoystickButton->takeClicked()) stack.push(new ContextJoystickSettings());
}
