#include "menu/ContextMessageBox.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/FontQuad.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "menu/MenuButton.h"
#include "menu/MenuPanel.h"

ContextMessageBox::ContextMessageBox() {
    bDeleteOnClose = true;
    if (OQA->pLanguage && OQA->pLanguage->currentLanguage >= 0) button1Caption = OQA->pLanguage->getText(TEXT_OK);
}

void ContextMessageBox::setResult(OqaBase* owner, int32_t* result) {
    resultOwner.set(owner);
    pResult = owner ? result : nullptr;
}

void ContextMessageBox::writeResult(int32_t answer) {
    if (resultOwner && pResult) *pResult = answer;
}

void ContextMessageBox::build() {
    writeResult(-1);
    const int buttons = (button1Caption.empty() ? 0 : 1) + (button2Caption.empty() ? 0 : 1);
    if (buttons < 2) bCloseOnAnyKey = true;
    const float w = buttons ? 330.0f : 192.0f;
    const float h = buttons ? 200.0f : 100.0f;
    appendChild(new MenuPanel(std::wstring(), true, 0.0f, 0.0f, 0.0f, w + 100, h + 100));
    FontQuad* font = GLOBAL ? GLOBAL->fontMedium : nullptr;
    if (!title.empty() && GLOBAL && GLOBAL->fontLarge)
        appendChild(new TextLabel(title, GLOBAL->fontLarge, 0xFFFFFFFFu, 0.0f, h / 2, 0.0f));
    if (!message.empty() && font) appendChild(new TextLabel(message, font, 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f));
    const float y = -h / 2 + 25;
    if (!button1Caption.empty()) {
        auto* button = new MenuButton(button1Caption, std::wstring(), buttons == 1 ? 0.0f : -85.0f, y, 0.0f);
        button->setWidth(160);
        addItem(button, false);
        pButton1 = button;
    }
    if (!button2Caption.empty()) {
        auto* button = new MenuButton(button2Caption, std::wstring(), 85.0f, y, 0.0f);
        button->setWidth(160);
        addItem(button, false);
        pButton2 = button;
    }
}

void ContextMessageBox::tickContents(double time, double delta) {
    ContextMenu::tickContents(time, delta);
    if (pButton1 && pButton1->takeClicked()) {
        writeResult(0);
        bCloseRequested = true;
    }
    if (pButton2 && pButton2->takeClicked()) {
        writeResult(1);
        bCloseRequested = true;
    }
}

void ContextMessageBox::renderContents() {
    if (clearColor == 0)
        if (auto* beneath = dynamic_cast<Context*>(static_cast<OqaBase*>(prev))) beneath->renderContext();
    ContextMenu::renderContents();
}
