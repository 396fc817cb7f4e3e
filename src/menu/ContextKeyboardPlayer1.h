#pragma once
// Player 1's key mapping screen.
#include "menu/ContextKeyboardMapping.h"

class ContextKeyboardPlayer1 : public ContextKeyboardMapping {
public:
    ContextKeyboardPlayer1();
    ~ContextKeyboardPlayer1() override = default;
};
