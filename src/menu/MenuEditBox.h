#pragma once
// A one-line text field: while the pointer is over it (and it is enabled) it
// takes the typed characters of its set up to a length, with a blinking
// cursor, and hands the text to the string it is bound to every tick.
#include <cstdint>
#include <string>

#include "menu/MenuItem.h"

class MenuEditBox : public MenuItem {
public:
    // The printable ASCII characters from the space to '}' without the
    // backquote, whose place holds a second apostrophe: 94 entries, 93
    // characters.
    static const std::wstring& defaultAllowedCharacters();

    // What the box accepts; never a control character.
    std::wstring allowedCharacters;
    std::wstring text;
    int32_t maxLength;
    // The owner's string; not owned, may be NULL.
    std::wstring* pBoundString;
    bool bCursorVisible = false;

    // The text starts as a copy of the bound string. The frame is width units
    // wide; control characters of the set are left out of it.
    MenuEditBox(const std::wstring& caption, const std::wstring& tooltip, std::wstring* boundString, int32_t maxLength,
                float x, float y, float z, int width = 256,
                const std::wstring& allowedCharacters = defaultAllowedCharacters());
    ~MenuEditBox() override = default;

    // The typed character, storeText and the cursor, while hovered and enabled.
    void tick(double time, double delta) override;
    // The text centred as if the cursor always stood after it.
    void renderValue(float x, float y, float z) override;

    // After every typed character but backspace, taken or not; nothing here.
    virtual void onCharacterTyped();
    // Into the bound string, when there is one; every active tick.
    virtual void storeText();

    bool isAllowed(int code) const;
};
