#pragma once
// A value item over an integer in [min, max], stepped by one with a press
// near its left or right arrow, shown as the language text baseTextId +
// value (or an entry of a list when baseTextId is 0).
#include <string>
#include <vector>

#include "menu/MenuItem.h"

class MenuTextChoice : public MenuItem {
public:
    // Not owned.
    int* pValue = nullptr;
    int minValue = 0;
    int maxValue = 0;
    int step = 1;
    int baseTextId = 0;
    // Not owned; used when baseTextId is 0.
    const std::vector<std::wstring>* pTexts = nullptr;

    MenuTextChoice(const std::wstring& caption, const std::wstring& tooltip, int* pValue, int minValue, int maxValue,
                   float x, float y, float z, int baseTextId);
    MenuTextChoice(const std::wstring& caption, const std::wstring& tooltip, int* pValue, int minValue, int maxValue,
                   float x, float y, float z, const std::vector<std::wstring>* pTexts);
    ~MenuTextChoice() override = default;

    void tick(double time, double delta) override;
    // Index 0 the left arrow, 1 the right one.
    Vector getNavigationPoint(int index) override;
    void renderValue(float x, float y, float z) override;
    // The text shown for the current value.
    std::wstring getValueText() const;
};
