/*
 * Fixes the shared joystick mapping screen to player index 1.
 */
#include "menu/ContextJoystickPlayer2.h"

ContextJoystickPlayer2::ContextJoystickPlayer2() : ContextJoystickMapping(1) {}
