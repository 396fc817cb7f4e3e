#include "menu/MenuButton.h"

#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TouchPoint.h"

MenuButton::MenuButton(const std::wstring& caption_, const std::wstring& tooltip_, float x, float y, float z)
    : MenuItem(caption_, tooltip_, x, y, z) {
    setWidth(256);
    captionLocation = CAPTION_INSIDE;
}

void MenuButton::tick(double time, double delta) {
    MenuItem::tick(time, delta);
    OqaInput* input = OQA->pInput;
    if (bItemDisabled || bHidden || !input) return;
    // The first button that sees a contact start over it owns the contact.
    if (bHovered && input->isPointerDown(0) && !input->getPointerHandled(0)) input->setPointerHandled(0, this);
    if (input->isPointerUp(0) && input->getPointerHandled(0) == this && (!input->isPointerDragged(0) || bHovered))
        onClick();
}
