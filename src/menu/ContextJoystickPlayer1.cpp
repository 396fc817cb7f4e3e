/*
 * Fixes the shared joystick mapping screen to player index 0.
 */
#include "menu/ContextJoystickPlayer1.h"

ContextJoystickPlayer1::ContextJoystickPlayer1() : ContextJoystickMapping(0) {}
