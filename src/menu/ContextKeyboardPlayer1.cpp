/*
 * Binds column 0 of the key table under the TEXT_CONTROLS1 title.
 */
#include "menu/ContextKeyboardPlayer1.h"

ContextKeyboardPlayer1::ContextKeyboardPlayer1() : ContextKeyboardMapping(0) {}
