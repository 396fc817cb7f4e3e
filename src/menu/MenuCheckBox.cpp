#include "menu/MenuCheckBox.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/FontQuad.h"

MenuCheckBox::MenuCheckBox(const std::wstring& caption_, const std::wstring& tooltip_, bool* pValue_, float x,
                           float y, float z)
    : MenuItem(caption_, tooltip_, x, y, z), pValue(pValue_) {
    setWidth(50);
}

void MenuCheckBox::tick(double time, double delta) {
    MenuItem::tick(time, delta);
    const OqaInput* input = OQA->pInput;
    if (bHovered && !bItemDisabled && input && input->isAnyPointerDown() && pValue) {
        *pValue = !*pValue;
        onClick();
    }
}

void MenuCheckBox::render() {
    MenuItem::render();
    if (bHidden || !pValue || !*pValue) return;
    FontQuad* font = GLOBAL ? GLOBAL->fontMedium : nullptr;
    if (font) font->drawText(colorCurrent ? colorCurrent : colorNormal, 0x14, std::wstring(1, wchar_t(1)), position);
}

void MenuCheckBox::onClick() {
    if (GLOBAL) GLOBAL->applyConfiguration(-1, -1);
}
