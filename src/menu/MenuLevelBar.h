#pragma once
// A range stepped by one shown as a row of bars, one per unit (a volume of
// 0 to 24, say); a change takes effect at once through the configuration.
#include <string>

#include "menu/MenuRange.h"

class MenuLevelBar : public MenuRange {
public:
    MenuLevelBar(const std::wstring& caption, const std::wstring& tooltip, int* pValue, int minValue, int maxValue,
                 float x, float y, float z);
    ~MenuLevelBar() override = default;

    // One "|" per unit, 7 apart from -84 along the reading direction, at
    // most maxValue of them; they turn with the item but keep their size.
    void renderValue(float x, float y, float z) override;
    // The click, then the configuration applied, keeping the video mode.
    void onClick() override;
};
