#pragma once
// A push button: clicks when the contact that started over it is released,
// unless it was dragged off the button; optionally only after a Yes in a
// confirmation box.
#include <cstdint>
#include <string>

#include "menu/MenuItem.h"

class MenuButton : public MenuItem {
public:
    // The confirmation box's title and message; both empty: no question.
    std::wstring confirmTitle;
    std::wstring confirmMessage;
    // The box's answer: -1 none yet, 0 Yes, 1 No.
    int32_t confirmResult = -1;

    // The button frame, 256 wide, the caption inside.
    MenuButton(const std::wstring& caption, const std::wstring& tooltip, float x, float y, float z);
    ~MenuButton() override = default;

    // Press and release of pointer 0 unless disabled or hidden; a Yes
    // clicks even then.
    void tick(double time, double delta) override;

private:
    // The Yes/No box over the screen stack, answering into confirmResult.
    void askConfirmation();
};
