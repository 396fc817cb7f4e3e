#include "menu/ContextKeyCapture.h"

#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"

ContextKeyCapture::ContextKeyCapture(const std::wstring& title_, const std::wstring& message_, int32_t* pCapturedKey_,
                                     OqaBase* owner)
    : pCapturedKey(owner ? pCapturedKey_ : nullptr) {
    keyOwner.set(owner);
    title = title_;
    message = message_;
    // No button: the box waits for a key, a fire key or a click.
    button1Caption.clear();
    button2Caption.clear();
    bShowPointer = false;
    // The direction and confirm keys are captured like any other key.
    bKeyNavigationMoves = false;
    build();
    if (int32_t* key = getCapturedKey()) *key = 0;
}

void ContextKeyCapture::tickContents(double time_, double delta_) {
    ContextMessageBox::tickContents(time_, delta_);
    int32_t* key = getCapturedKey();
    const OqaInput* input = OQA->pInput;
    if (!key || !input) return;
    // A later key overwrites an earlier one; the first quiet frame closes.
    if (const int code = input->getNewKey(); code != 0)
        *key = code;
    else if (*key != 0)
        bCloseRequested = true;
}
