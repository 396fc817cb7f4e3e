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
    // The tick glyph at the box's centre, turning and pulsing with it.
    Renderable at;
    at.bSkipVisibility = true;
    at.position = local2world(Vector(0.0f, 0.0f, 0.0f));
    at.rotation = rotation;
    at.scale = scale;
    at.color = colorCurrent;
    at.updateVisuals();
    pFont->drawTextWith(&at, 0x14, std::wstring(1, wchar_t(1)));
}

void MenuChoiceButton::onClick() {
    MenuItem::onClick();
    *target = value;
}
