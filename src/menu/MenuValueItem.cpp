/*
 * Flips a bound flag on a press and draws the tick mark from that same flag, keeping no copy of
 * its own.
 */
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
    // The base tick has already run, so bHovered is read after it. The flag is flipped before
    // onClick, so an override sees the new value.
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
    renderTickMark(GLOBAL ? GLOBAL->fontMedium : nullptr);
}
