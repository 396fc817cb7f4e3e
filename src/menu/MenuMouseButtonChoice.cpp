/*
 * Each tick records the bound value and then runs the base tick, which may step it and call
 * onClick; onClick swaps buttons by comparing the new value with the recorded one.
 */
#include "menu/MenuMouseButtonChoice.h"

#include "app/Global.h"

MenuMouseButtonChoice::MenuMouseButtonChoice(const std::wstring& caption_, const std::wstring& tooltip_, int* pValue_,
                                             int minValue_, int maxValue_, float x, float y, float z, int baseTextId_)
    : MenuTextChoice(caption_, tooltip_, pValue_, minValue_, maxValue_, x, y, z, baseTextId_) {}

void MenuMouseButtonChoice::tick(double time, double delta) {
    // Must come before the base tick, which changes the value. If this action goes from 0 to 1,
    // the action holding 1 is given 0.
    if (pValue) previousValue = *pValue;
    MenuTextChoice::tick(time, delta);
}

void MenuMouseButtonChoice::onClick() {
    if (!pValue || !GLOBAL) return;
    // An unchanged value finds only its own field.
    for (int32_t& button : GLOBAL->config.mouseButtons)
        if (&button != pValue && button == *pValue) button = previousValue;
}
