#pragma once
// Player 2's joystick mapping screen.
#include "menu/ContextJoystickMapping.h"

class ContextJoystickPlayer2 : public ContextJoystickMapping {
public:
    ContextJoystickPlayer2();
    ~ContextJoystickPlayer2() override = default;
};
