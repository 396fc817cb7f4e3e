#pragma once
// A choice of one of the three mouse buttons for a firing action that keeps
// the three actions' buttons a permutation: the action that had the button
// chosen here takes the one this action had.
#include <string>

#include "menu/MenuTextChoice.h"

class MenuMouseButtonChoice : public MenuTextChoice {
public:
    // The bound value at the start of the last tick.
    int previousValue = 0;

    // pValue is one of the configuration's mouse button fields.
    MenuMouseButtonChoice(const std::wstring& caption, const std::wstring& tooltip, int* pValue, int minValue,
                          int maxValue, float x, float y, float z, int baseTextId);
    ~MenuMouseButtonChoice() override = default;

    // Notes the value, then the range's tick.
    void tick(double time, double delta) override;
    // The other action on the new button takes the old one; no sound, no
    // click flag.
    void onClick() override;
};
