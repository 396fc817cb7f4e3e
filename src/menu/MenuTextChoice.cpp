#include "menu/MenuTextChoice.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontQuad.h"
#include "engine/language/Language.h"

namespace {
bool within50(const Vector& a, const Vector& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < 50.0f * 50.0f;
}
}  // namespace

MenuTextChoice::MenuTextChoice(const std::wstring& caption_, const std::wstring& tooltip_, int* pValue_,
                               int minValue_, int maxValue_, float x, float y, float z, int baseTextId_)
    : MenuItem(caption_, tooltip_, x, y, z),
      pValue(pValue_),
      minValue(minValue_),
      maxValue(maxValue_),
      baseTextId(baseTextId_) {}

MenuTextChoice::MenuTextChoice(const std::wstring& caption_, const std::wstring& tooltip_, int* pValue_,
                               int minValue_, int maxValue_, float x, float y, float z,
                               const std::vector<std::wstring>* pTexts_)
    : MenuItem(caption_, tooltip_, x, y, z),
      pValue(pValue_),
      minValue(minValue_),
      maxValue(maxValue_),
      pTexts(pTexts_) {}

void MenuTextChoice::tick(double time, double delta) {
    MenuItem::tick(time, delta);
    const OqaInput* input = OQA->pInput;
    const Context* context = OQA->currentContext;
    if (bItemDisabled || !bHovered || !input || !input->isAnyPointerDown() || !context || !pValue) return;
    const Vector p = context->pointerPos;
    const float arrow = getFrameWidth() / 2 - 24;
    const bool rtl = OQA->pLanguage && OQA->pLanguage->rightToLeft == 1;
    if (position.x > p.x && within50(Vector(position.x - arrow, position.y, position.z), p))
        *pValue += rtl ? step : -step;
    if (p.x > position.x && within50(Vector(position.x + arrow, position.y, position.z), p))
        *pValue += rtl ? -step : step;
    if (*pValue < minValue) *pValue = minValue;
    if (*pValue > maxValue) *pValue = maxValue;
    onClick();
}

Vector MenuTextChoice::getNavigationPoint(int index) {
    const float arrow = getFrameWidth() / 2 - 24;
    if (index == 0) return toScreen(Vector(position.x - arrow, position.y, position.z));
    if (index == 1) return toScreen(Vector(position.x + arrow, position.y, position.z));
    return Vector(-1.0f, -1.0f, -1.0f);
}

std::wstring MenuTextChoice::getValueText() const {
    if (!pValue) return std::wstring();
    if (baseTextId != 0) return OQA->pLanguage ? OQA->pLanguage->getText(baseTextId + *pValue) : std::wstring();
    if (pTexts && *pValue >= 0 && *pValue < static_cast<int>(pTexts->size())) return (*pTexts)[*pValue];
    return std::wstring();
}

void MenuTextChoice::renderValue(float x, float y, float z) {
    if (pFont) pFont->drawText(colorCurrent ? colorCurrent : colorNormal, 0x14, getValueText(), Vector(x, y, z));
}
