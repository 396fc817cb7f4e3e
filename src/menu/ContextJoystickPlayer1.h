#pragma once
// Player 1's joystick mapping screen.
#include "menu/ContextJoystickMapping.h"

class ContextJoystickPlayer1 : public ContextJoystickMapping {
public:
    ContextJoystickPlayer1();
    ~ContextJoystickPlayer1() override = default;
};
