#pragma once
// A button that also closes the screen on top of the stack: its own, since
// only the top screen ticks.
#include "menu/MenuButton.h"

class MenuBackButton : public MenuButton {
public:
    MenuBackButton(const std::wstring& caption, const std::wstring& tooltip, float x, float y, float z);
    ~MenuBackButton() override = default;

    // The click, then the active screen's close request.
    void onClick() override;
};
