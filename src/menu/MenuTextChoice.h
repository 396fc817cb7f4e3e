#pragma once
// A range stepped by one whose value is shown as a text: the language text
// baseTextId + value, or, when baseTextId is 0, entry value of a list.
#include <string>
#include <vector>

#include "menu/MenuRange.h"

class MenuTextChoice : public MenuRange {
public:
    // Not 0: the value v reads as the text baseTextId + v (the minimum is not subtracted).
    int baseTextId = 0;
    // Not owned; used when baseTextId is 0.
    const std::vector<std::wstring>* pTexts = nullptr;

    MenuTextChoice(const std::wstring& caption, const std::wstring& tooltip, int* pValue, int minValue, int maxValue,
                   float x, float y, float z, int baseTextId);
    MenuTextChoice(const std::wstring& caption, const std::wstring& tooltip, int* pValue, int minValue, int maxValue,
                   float x, float y, float z, const std::vector<std::wstring>* pTexts);
    ~MenuTextChoice() override = default;

    // The text, shrunk to fit between the frame's rounded ends.
    void renderValue(float x, float y, float z) override;
    // The text of the current value; empty when the value names no text of
    // the catalogue or no entry of the list.
    std::wstring getValueText() const;
};
