#include "menu/MenuValueItem.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/FontQuad.h"

MenuValueItem::MenuValueItem(const std::wstring& caption_, const std::wstring& tooltip_, bool* pValue_, float x,
                             float y, float z)
    : MenuItem(caption_, tooltip_, x, y, z), pValue(pValue_) {
    setWidth(50);
}

void MenuValueItem::tick(double time, double delta) {
    MenuItem::tick(time, delta);
    const OqaInput* input = OQA->pInput;
    if (bHovered && !bItemDisabled && input && input->isAnyPointerDown() && pValue) {
        *pValue = !*pValue;
        onClick();
    }
}

void MenuValueItem::render() {
    MenuItem::render();
    if (bHidden || !pValue || !*pValue) return;
    // The medium font's tick glyph whatever the item's font, turning and
    // pulsing with the box.
    FontQuad* font = GLOBAL ? GLOBAL->fontMedium : nullptr;
    if (!font) return;
    Renderable at;
    at.bSkipVisibility = true;
    at.position = local2world(Vector(0.0f, 0.0f, 0.0f));
    at.rotation = rotation;
    at.scale = scale;
    at.color = colorCurrent;
    at.updateVisuals();
    font->drawTextWith(&at, 0x14, std::wstring(1, wchar_t(1)));
}
