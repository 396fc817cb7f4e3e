/*
 * Delivers a key's code by a plain store, so of two clicks before the screen reads the field only
 * the later one counts.
 */
#include "menu/MenuKeyboardKey.h"

MenuKeyboardKey::MenuKeyboardKey(const std::wstring& caption_, const std::wstring& tooltip_, int32_t* target,
                                 int32_t code_, float x, float y, float z)
    : MenuButton(caption_, tooltip_, x, y, z), code(code_), pTarget(target) {}

void MenuKeyboardKey::onClick() {
    MenuButton::onClick();
    if (pTarget) *pTarget = code;
}
