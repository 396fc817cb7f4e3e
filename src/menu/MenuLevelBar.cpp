/*
 * Draws a number as a row of glyphs, counted afresh from the owner's int at every render, and
 * applies the configuration on each click.
 */
#include "menu/MenuLevelBar.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/gfx/FontQuad.h"

MenuLevelBar::MenuLevelBar(const std::wstring& caption_, const std::wstring& tooltip_, int* pValue_, int minValue_,
                           int maxValue_, float x, float y, float z)
    : MenuRange(caption_, tooltip_, pValue_, minValue_, maxValue_, x, y, z, 1) {}

void MenuLevelBar::renderValue(float, float, float) {
    if (!pValue || !pFont) return;
    // The value is the owner's until a press clamps it: never more bars than the range holds.
    const int bars = std::min(*pValue, maxValue);
    const float direction = isRightToLeft() ? -1.0f : 1.0f;
    const std::wstring bar = L"|";
    // A value of 3 puts bars at -84, -77 and -70, or at 84, 77 and 70 for right to left; 24 bars
    // end at 77. Zero or a negative value draws none.
    for (int i = 0; i < bars; ++i) {
        Renderable at;
        at.bSkipVisibility = true;
        at.position = local2world(Vector(direction * (-84.0f + 7.0f * static_cast<float>(i)), 0.0f, 0.0f));
        at.rotation = rotation;
        at.color = colorCurrent;
        at.updateVisuals();
        if (bShadow) pFont->drawTextWithShadow(&at, 0x14, bar, 0x40000000u, Vector(0.0f, -2.0f, 0.0f));
        else pFont->drawTextWith(&at, 0x14, bar);
    }
}

void MenuLevelBar::onClick() {
    MenuItem::onClick();
    if (GLOBAL) GLOBAL->applyConfiguration(-1, -1);
}
