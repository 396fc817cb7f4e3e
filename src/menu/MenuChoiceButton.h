#pragma once
// A small square button of a radio group: a click writes its value into the
// int the group shares, and the one whose value the int holds shows a tick.
#include <cstdint>
#include <string>

#include "menu/MenuButton.h"

class MenuChoiceButton : public MenuButton {
public:
    // Not owned; must outlive the button.
    int32_t* target = nullptr;
    int32_t value = 0;

    // 50 wide, the caption on the trailing side of the reading direction.
    MenuChoiceButton(const std::wstring& caption, const std::wstring& tooltip, int32_t* target, int32_t value,
                     float x, float y, float z);
    ~MenuChoiceButton() override = default;

    // The button, then the tick mark while the int holds this value.
    void render() override;
    // The click, then the value into the int.
    void onClick() override;
};
