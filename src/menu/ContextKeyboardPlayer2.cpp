/*
 * Binds column 1 of the key table under the TEXT_CONTROLS2 title.
 */
#include "menu/ContextKeyboardPlayer2.h"

ContextKeyboardPlayer2::ContextKeyboardPlayer2() : ContextKeyboardMapping(1) {}
