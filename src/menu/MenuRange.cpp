/*
 * Changes a bound int through two arrow zones and draws the arrows that can still move it. The
 * tick reads the pointer, steps and clamps the value, stores it and then calls onClick, so
 * overrides see the final value. Rendering reads the same int afresh, and the navigation points
 * use the same arrow offset as the press test. Reading direction swaps the sign of each arrow's
 * step and the limit that hides it.
 */
#include "menu/MenuRange.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontQuad.h"
#include "engine/language/Language.h"
#include "platform/WideText.h"

MenuRange::MenuRange(const std::wstring& caption_, const std::wstring& tooltip_, int* pValue_, int minValue_,
                     int maxValue_, float x, float y, float z, int step_)
    : MenuItem(caption_, tooltip_, x, y, z), pValue(pValue_), minValue(minValue_), maxValue(maxValue_), step(step_) {}

// With no language loaded the layout counts as left to right.
bool MenuRange::isRightToLeft() {
    const Language* language = OQA->pLanguage;
    return language && language->rightToLeft == 1;
}

void MenuRange::tick(double time, double delta) {
    MenuItem::tick(time, delta);
    const OqaInput* input = OQA->pInput;
    const Context* context = OQA->currentContext;
    if (bItemDisabled || !bHovered || !input || !input->isAnyPointerDown() || !context || !pValue) return;

    const Vector p = context->pointerPos;
    const bool rtl = isRightToLeft();
    // Half the frame less 24: in a frame 256 wide the arrow centres lie 104 from the middle.
    const float arrow = getFrameWidth() / 2 - 24.0f;
    // Wide enough that a value far outside the range cannot overflow on the way to the clamp.
    int64_t value = *pValue;
    // The side test splits the item at its centre, so a press steps the value at most once even
    // where the two 50-unit circles overlap.
    if (position.x > p.x && isWithinDistance(local2world(Vector(-arrow, 0.0f, 0.0f)), p, 50.0f))
        value += rtl ? step : -step;
    if (p.x > position.x && isWithinDistance(local2world(Vector(arrow, 0.0f, 0.0f)), p, 50.0f))
        value += rtl ? -step : step;
    // With a maximum of 10 and a step of 5, a value of 9 becomes 14 and is stored as 10. A press
    // away from both arrows still brings an outside value into the range.
    if (value < minValue) value = minValue;
    if (value > maxValue) value = maxValue;
    *pValue = static_cast<int>(value);
    // Every press clicks, on an arrow or not.
    onClick();
}

void MenuRange::render() {
    MenuItem::render();
    // A hidden item keeps its arrows hidden too.
    if (bItemDisabled || bHidden || !pFont || !pValue) return;

    // On a touch screen the arrows always show; otherwise they fade in with the highlight.
    const OqaInput* input = OQA->pInput;
    uint32_t arrowColor = colorNormal;
    if (!input || input->inputMode != 2) {
        // The fade is clamped before the conversion so the alpha fits in one byte; a fade of 0.5
        // gives 127. The colour's own alpha is replaced.
        const auto alpha = static_cast<uint32_t>(static_cast<int>(std::clamp(hoverFade, 0.0, 1.0) * 255.0));
        arrowColor = (colorHover & 0x00FFFFFFu) | (alpha << 24);
    }

    const bool rtl = isRightToLeft();
    const int value = *pValue;
    const float inset = (getFrameWidth() / 2 - 15.0f) * baseScale;
    // A temporary Renderable carries the position, scale and colour of one glyph. Its visuals are
    // updated after those fields are set and before the text is drawn with it.
    auto drawArrow = [&](wchar_t glyph, float x, int flags) {
        Renderable at;
        at.bSkipVisibility = true;
        at.position = Vector(x, position.y, position.z);
        at.scale = Vector(baseScale, baseScale, 1.0f);
        at.color = arrowColor;
        at.updateVisuals();
        pFont->drawTextWith(&at, flags, std::wstring(1, glyph));
    };
    // Each arrow goes at the end of the range it points to.
    if (rtl ? value < maxValue : value > minValue) drawArrow(wchar_t(7), position.x - inset, 0x12);
    // In a left-to-right language at the maximum this arrow is gone; in a right-to-left one it is
    // gone at the minimum.
    if (rtl ? value > minValue : value < maxValue) drawArrow(wchar_t(8), position.x + inset, 0x18);
}

// The points sit at the arrow centres used by tick, so a pointer moved there falls within an
// arrow's reach.
Vector MenuRange::getNavigationPoint(int index) {
    const float arrow = getFrameWidth() / 2 - 24.0f;
    if (index == 0) return toScreen(Vector(position.x - arrow, position.y, position.z));
    if (index == 1) return toScreen(Vector(position.x + arrow, position.y, position.z));
    return Vector(-1.0f, -1.0f, -1.0f);
}

void MenuRange::renderValue(float x, float y, float z) {
    if (pValue) drawValueText(formatString(L"%d", *pValue), x, y, z, 1.0f);
}
