/*
 * Rebinding spans several ticks: a press over the item pushes a capture box that is given the
 * address of capturedKey, and a later tick finds the code there and applies it. The item must
 * therefore stay alive while the box is open.
 */
#include "menu/MenuKeyBinding.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/ContextKeyCapture.h"
#include "menu/ContextManager.h"

MenuKeyBinding::MenuKeyBinding(const std::wstring& caption_, const std::wstring& tooltip_, int32_t* pBinding_, float x,
                               float y, float z)
    : MenuItem(caption_, tooltip_, x, y, z), pBinding(pBinding_) {}

void MenuKeyBinding::tick(double time, double delta) {
    MenuItem::tick(time, delta);
    const OqaInput* input = OQA->pInput;
    // No click sound: the box plays its own chime.
    if (bHovered && input && input->isAnyPointerDown() && GLOBAL && GLOBAL->pContextManager) {
        const std::wstring message = OQA->pLanguage ? OQA->pLanguage->getText(TEXT_CONTROLSHINT) : std::wstring();
        GLOBAL->pContextManager->push(new ContextKeyCapture(caption, message, &capturedKey, this));
    }
    // 0 is nothing captured and 1 the back key, which cancels.
    if (static_cast<uint32_t>(capturedKey) > 1) {
        // Unbinding comes before the store, since afterwards it would clear this binding as well.
        // The reset to 0 then keeps the same code from being applied again on the next tick.
        if (GLOBAL) GLOBAL->config.unbindKey(capturedKey);
        if (pBinding) *pBinding = capturedKey;
        capturedKey = 0;
    }
}

std::wstring MenuKeyBinding::getValueText() const {
    const OqaInput* input = OQA->pInput;
    return pBinding && input ? input->getKeyName(*pBinding) : std::wstring();
}

void MenuKeyBinding::renderValue(float x, float y, float z) {
    const std::wstring text = getValueText();
    if (!text.empty()) drawValueText(text, x, y, z, getFitScale(text));
}
