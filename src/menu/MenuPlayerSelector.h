#pragma once
// The main menu's greeting of the current player.
#include "menu/MenuElement.h"

class MenuPlayerSelector : public MenuElement {
public:
    MenuPlayerSelector() = default;
    ~MenuPlayerSelector() override = default;
};
