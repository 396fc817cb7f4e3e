/*
 * Radio buttons that keep no selected state of their own: each compares the shared int at every
 * render, so a click on one, or a write from elsewhere, moves the tick without any message between
 * them.
 */
#include "menu/MenuChoiceButton.h"

#include "engine/gfx/FontQuad.h"
#include "menu/ContextMenu.h"

MenuChoiceButton::MenuChoiceButton(const std::wstring& caption_, const std::wstring& tooltip_, int32_t* target_,
                                   int32_t value_, float x, float y, float z)
    : MenuButton(caption_, tooltip_, x, y, z), target(target_), value(value_) {
    setWidth(50);
    captionLocation = ContextMenu::layoutDirection.captionTrailing;
}

void MenuChoiceButton::render() {
    MenuItem::render();
    if (bHidden || *target != value || !pFont) return;
    renderTickMark(pFont);
}

void MenuChoiceButton::onClick() {
    MenuItem::onClick();
    *target = value;
}
