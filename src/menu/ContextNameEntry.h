#pragma once
// Asks for a new player's name and makes a profile of it, current. In touch
// mode an on-screen keyboard types; otherwise the keyboard's typed
// characters do. The name survives the rebuild of the screen when the input
// mode changes. Drawn over the screen beneath it.
#include <cstdint>
#include <string>

#include "menu/ContextMenu.h"

class MenuButton;
class TextLabel;

class ContextNameEntry : public ContextMenu {
public:
    // Characters a name may hold.
    static constexpr int MAX_NAME_LENGTH = 32;
    // The label is squeezed to this width.
    static constexpr float MAX_LABEL_WIDTH = 600.0f;

    // As typed, blanks included; trimmed when committed.
    std::wstring name;
    // Written by the on-screen keys while the items tick; 0 = none.
    int32_t pressedKey = 0;
    // Children, rebuilt with the input mode.
    TextLabel* pNameLabel = nullptr;
    MenuButton* pOkButton = nullptr;

    // Whether the back key closes the screen without a name.
    explicit ContextNameEntry(bool bBackKeyCloses);
    ~ContextNameEntry() override = default;

    // Every child made anew for the current input mode: the panel, the
    // name's label, OK and, in touch mode, the keyboard.
    void buildContents();
    // Whether a typed code point may go into a name: from the space up, not a
    // control character, not a surrogate, not beyond the last code point.
    static bool isNameCharacter(int code);

    void onInputModeChange() override;
    // The pressed or typed key, the label and its cursor, OK, the commit.
    void tickContents(double time, double delta) override;
    // The screen beneath first, then this one's children.
    void renderContents() override;
};
