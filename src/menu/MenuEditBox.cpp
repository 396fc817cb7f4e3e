/*
 * Edits a line of text from the one typed character the input offers per tick. The bound string is
 * read only in the constructor; after that the box's own text leads, and the default storeText
 * overwrites the bound string on each hovered, enabled tick, so a change made to it from outside
 * is lost there.
 */
#include "menu/MenuEditBox.h"

#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/FontQuad.h"

namespace {

bool isEditBoxControlCharacter(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

const std::wstring& MenuEditBox::defaultAllowedCharacters() {
    static const std::wstring characters = [] {
        std::wstring list;
        for (wchar_t c = 0x20; c < 0x7E; ++c) list += c == L'`' ? L'\'' : c;
        return list;
    }();
    return characters;
}

MenuEditBox::MenuEditBox(const std::wstring& caption_, const std::wstring& tooltip_, std::wstring* boundString,
                         int32_t maxLength_, float x, float y, float z, int width,
                         const std::wstring& allowedCharacters_)
    : MenuItem(caption_, tooltip_, x, y, z), maxLength(maxLength_), pBoundString(boundString) {
    for (wchar_t c : allowedCharacters_)
        if (!isEditBoxControlCharacter(c)) allowedCharacters += c;
    if (pBoundString) text = *pBoundString;
    setWidth(width);
}

bool MenuEditBox::isAllowed(int code) const {
    return code > 0 && allowedCharacters.find(static_cast<wchar_t>(code)) != std::wstring::npos;
}

void MenuEditBox::tick(double time, double delta) {
    MenuItem::tick(time, delta);
    if (bItemDisabled || !bHovered) {
        bCursorVisible = false;
        return;
    }

    const int key = OQA->pInput ? OQA->pInput->typedChar : 0;
    if (key == 8) {
        if (!text.empty()) text.pop_back();
    } else if (key != 0) {
        // The length is tested before the append: with maxLength 3 a third character is taken and
        // a fourth dropped. A bound text that starts out longer is kept, but can only shrink.
        if (static_cast<int>(text.size()) < maxLength && isAllowed(key)) text += static_cast<wchar_t>(key);
        onCharacterTyped();
    }
    storeText();
    // Eight phases a second, shown on the even ones: time 0.10 gives trunc(0.8) = 0, visible; 0.20
    // gives trunc(1.6) = 1, hidden.
    bCursorVisible = static_cast<int64_t>(std::trunc(8.0 * time)) % 2 == 0;
}

void MenuEditBox::renderValue(float x, float y, float z) {
    if (!pFont) return;
    const float fit = getFitScale(text);
    const Vector s(scale.x * fit, scale.y * fit, scale.z * fit);
    float width = 0.0f, height = 0.0f;
    // The underscore is measured even while it is hidden; otherwise the text would shift sideways
    // at each blink.
    pFont->measureText(text + L"_", false, nullptr, &width, &height);
    const float left = x - std::trunc(s.x * width * 0.5f);

    Renderable at;
    at.bSkipVisibility = true;
    at.position = Vector(left, y, z);
    at.rotation = rotation;
    at.scale = s;
    at.color = colorCurrent;
    at.updateVisuals();
    // Left edge at the point in every reading direction, centred vertically.
    pFont->drawTextWith(&at, FontQuad::CENTER_Y | 2, bCursorVisible ? text + L"_" : text);
}

void MenuEditBox::onCharacterTyped() {}

void MenuEditBox::storeText() {
    if (pBoundString) *pBoundString = text;
}
