#pragma once
// A button that stores a web address or file for the program to open once
// it has shut down, and ends the menus.
#include <string>

#include "menu/MenuButton.h"

class MenuLinkButton : public MenuButton {
public:
    // Assigned by the screen right after construction; may stay empty.
    std::wstring address;

    MenuLinkButton(const std::wstring& caption, const std::wstring& tooltip, float x, float y, float z);
    ~MenuLinkButton() override = default;

    // The click, then the address into the application object and the end of the menus.
    void onClick() override;
};
