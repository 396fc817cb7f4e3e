/*
 * Reuses the range's stepping and clamping with a step of one and replaces only how the value is
 * shown. The number is looked up as a text on each draw, and a value without a text draws nothing.
 */
#include "menu/MenuTextChoice.h"

#include <cstdint>

#include "engine/core/Oqa.h"
#include "engine/language/Language.h"

MenuTextChoice::MenuTextChoice(const std::wstring& caption_, const std::wstring& tooltip_, int* pValue_,
                               int minValue_, int maxValue_, float x, float y, float z, int baseTextId_)
    : MenuRange(caption_, tooltip_, pValue_, minValue_, maxValue_, x, y, z, 1), baseTextId(baseTextId_) {}

// Leaves baseTextId at 0, which selects the list. Only the pointer is kept, so the list must
// outlive the item.
MenuTextChoice::MenuTextChoice(const std::wstring& caption_, const std::wstring& tooltip_, int* pValue_,
                               int minValue_, int maxValue_, float x, float y, float z,
                               const std::vector<std::wstring>* pTexts_)
    : MenuRange(caption_, tooltip_, pValue_, minValue_, maxValue_, x, y, z, 1), pTexts(pTexts_) {}

std::wstring MenuTextChoice::getValueText() const {
    if (!pValue) return std::wstring();
    // The bound value is the owner's: it may lie outside the range until a
    // press clamps it, so it is checked against the table before the lookup.
    if (baseTextId != 0) {
        const Language* language = OQA->pLanguage;
        // Added in 64 bits so an extreme value cannot overflow before the bounds test. A base of
        // 100 and a value of 3 give text 103.
        const int64_t id = static_cast<int64_t>(baseTextId) + *pValue;
        if (!language || id < 0 || id >= Language::STRING_COUNT) return std::wstring();
        return language->getText(static_cast<int>(id));
    }
    // The sign is tested before the cast to an unsigned index; a list of 3 entries accepts values
    // 0 to 2.
    if (pTexts && *pValue >= 0 && static_cast<size_t>(*pValue) < pTexts->size())
        return (*pTexts)[static_cast<size_t>(*pValue)];
    return std::wstring();
}

void MenuTextChoice::renderValue(float x, float y, float z) {
    const std::wstring text = getValueText();
    if (!text.empty()) drawValueText(text, x, y, z, getFitScale(text));
}
