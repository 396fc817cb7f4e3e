#pragma once
// Player 2's key mapping screen.
#include "menu/ContextKeyboardMapping.h"

class ContextKeyboardPlayer2 : public ContextKeyboardMapping {
public:
    ContextKeyboardPlayer2();
    ~ContextKeyboardPlayer2() override = default;
};
