#pragma once
// The controls menu: one button per input device setting screen (keyboard,
// mouse, joystick), and the slot of a touchscreen button that stays empty.
#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class TextLabel;

class ContextControls : public ContextMenu {
public:
    // Children; owned through the child list. No touchscreen button is made.
    TextLabel* pTitle = nullptr;
    MenuButton* pTouchscreenButton = nullptr;
    MenuButton* pKeyboardButton = nullptr;
    MenuButton* pMouseButton = nullptr;
    MenuButton* pJoystickButton = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextControls();
    ~ContextControls() override = default;

    // A device button pushes its settings screen.
    void tickContents(double time, double delta) override;
};
