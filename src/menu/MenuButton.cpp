#include "menu/MenuButton.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/ContextManager.h"
#include "menu/ContextMessageBox.h"

MenuButton::MenuButton(const std::wstring& caption_, const std::wstring& tooltip_, float x, float y, float z)
    : MenuItem(caption_, tooltip_, x, y, z) {
    setFrameTexture(static_cast<Texture*>(OQA->pResourceManager->find(L"gui-game-button", true)), 25, 0, 0, 25);
    setWidth(256);
    captionLocation = CAPTION_INSIDE;
}

void MenuButton::tick(double time, double delta) {
    MenuItem::tick(time, delta);

    OqaInput* input = OQA->pInput;
    if (!bItemDisabled && !bHidden && input) {
        // The first button that sees a contact start over it owns the contact.
        if (bHovered && input->isPointerDown(0) && !input->getPointerHandled(0)) input->setPointerHandled(0, this);
        // Released by its owner, either barely moved or back over the button.
        if (input->isPointerUp(0) && input->getPointerHandled(0) == this &&
            (!input->isPointerDragged(0) || bHovered)) {
            if (confirmTitle.empty() && confirmMessage.empty()) onClick();
            else askConfirmation();
        }
    }

    // The box said Yes and closed: this screen ticks again.
    if (confirmResult == 0) {
        onClick();
        confirmResult = -1;
    }
}

void MenuButton::askConfirmation() {
    auto* box = new ContextMessageBox();
    box->title = confirmTitle;
    box->message = confirmMessage;
    const Language* language = OQA->pLanguage;
    box->button1Caption = language ? language->getText(TEXT_YES) : std::wstring();
    box->button2Caption = language ? language->getText(TEXT_NO) : std::wstring();
    box->setResult(this, &confirmResult);
    box->build();
    GLOBAL->pContextManager->push(box);
}
