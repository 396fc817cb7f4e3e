/*
 * Saves the pointer position and input mode when an overlay first opens, and moves the pointer
 * back when it closes for good.
 */
#include "game/overlays/OverlayBase.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "menu/ContextManager.h"

OQA_IMPLEMENT_HASHED_CLASS(OverlayBase, 0x20FC2712u, OQA_PARENT(ContextOverlay), OQA_LINK_FACTORY(OverlayBase))

namespace {
constexpr int32_t INPUT_TOUCH = 2;
}

void OverlayBase::onActivate(bool bFirstTime) {
    // A later activation with bFirstTime false keeps the values saved at opening.
    if (bFirstTime)
        if (const OqaInput* input = OQA->pInput) {
            savedPointerPosition = input->pointer;
            savedInputMode = input->inputMode;
        }
    ContextOverlay::onActivate(bFirstTime);
}

void OverlayBase::onDeactivate(bool bClosing) {
    ContextOverlay::onDeactivate(bClosing);
    // The mode tested is the one saved at opening, so switching modes while the overlay is up does
    // not change the outcome.
    if (!bClosing || savedInputMode == INPUT_TOUCH) return;
    if (OqaInput* input = OQA->pInput)
        input->setPointerPosition(savedPointerPosition.x, savedPointerPosition.y, savedPointerPosition.z);
    if (GLOBAL && GLOBAL->pContextManager && GLOBAL->pContextManager->pPointerLayer)
        GLOBAL->pContextManager->pPointerLayer->updatePointerPosition();
}
