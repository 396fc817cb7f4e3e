#pragma once
// A key of an on-screen keyboard: a button that, when clicked, writes its
// character code into its screen's pressed-key field.
#include <cstdint>
#include <string>

#include "menu/MenuButton.h"

class MenuKeyboardKey : public MenuButton {
public:
    int32_t code;
    // The screen's field; the screen owns the key, so it outlives it.
    int32_t* pTarget;

    MenuKeyboardKey(const std::wstring& caption, const std::wstring& tooltip, int32_t* target, int32_t code, float x,
                    float y, float z);
    ~MenuKeyboardKey() override = default;

    // The button's click and sound, then the code into the target.
    void onClick() override;
};
