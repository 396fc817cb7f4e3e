#pragma once
// A push button: clicks when the pointer contact that started over it is
// released, unless it was dragged off the button.
#include "menu/MenuItem.h"

class MenuButton : public MenuItem {
public:
    MenuButton(const std::wstring& caption, const std::wstring& tooltip, float x, float y, float z);
    ~MenuButton() override = default;

    void tick(double time, double delta) override;
};
