#include "menu/ContextMessageBox.h"

#include <algorithm>
#include <memory>

#include "app/Global.h"
#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "fx/TextLine.h"
#include "fx/TextParagraph.h"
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
    // No answer yet.
    writeResult(-1);

    // The message wrapped to a share of the screen, lines 1.25 font
    // heights apart. Without fonts (no data set) the texts are left out.
    FontQuad* medium = GLOBAL ? GLOBAL->fontMedium : nullptr;
    FontQuad* large = GLOBAL ? GLOBAL->fontLarge : nullptr;
    const OqaGraphics* graphics = OQA->pGraphics;
    const int screenWidth = graphics ? graphics->logicalWidth : 800;
    const int lineStep = medium ? static_cast<int>(static_cast<float>(medium->fontHeightRaw) * 1.25f) : 0;
    const float step = static_cast<float>(lineStep);
    std::unique_ptr<TextParagraph> paragraph;
    if (medium) paragraph = std::make_unique<TextParagraph>(message, medium, MESSAGE_WIDTH_SHARE * screenWidth, step);
    const bool bTitle = !title.empty() && large;
    const float titleHeight = bTitle ? static_cast<float>(large->fontHeightRaw) : 0.0f;

    // The size: at least 192 wide, the title and the paragraph.
    float w = 192.0f;
    float h = 0.0f;
    if (bTitle) {
        float titleWidth = 0.0f, unused = 0.0f;
        large->measureText(title, false, nullptr, &titleWidth, &unused);
        w = std::max(w, titleWidth);
        h = titleHeight + step;
    }
    if (paragraph) {
        w = std::max(w, paragraph->width);
        h += paragraph->height;
    }

    // The buttons' row; with fewer than two buttons any fire key or touch closes the box.
    const int buttons = (button1Caption.empty() ? 0 : 1) + (button2Caption.empty() ? 0 : 1);
    if (buttons < 2) bCloseOnAnyKey = true;
    if (buttons > 0) {
        h += step + 50.0f;
        w = std::max(w, 330.0f);
    }
    // Never taller than wide.
    w = std::max(w, h);

    // The panel, not navigable.
    appendChild(new MenuPanel(std::wstring(), true, 0.0f, 0.0f, 0.0f, w + 100.0f, h + 100.0f));

    // The title, and where the message starts.
    float y = h / 2;
    if (bTitle) {
        auto* label = new TextLabel(title, large, 0xFFFFFFFFu, 0.0f, y, 0.0f);
        label->bShadow = 0;
        appendChild(label);
        y -= titleHeight + step;
    }

    // One label per run of one colour, each line centred.
    for (int i = 0; paragraph && i < paragraph->getLineCount(); ++i) {
        const TextLine* line = paragraph->getLine(i);
        float x = -line->width / 2;
        for (int j = 0; j < line->getPieceCount(); ++j) {
            const TextPiece* piece = line->getPiece(j);
            const uint32_t colour = piece->colour == TextLine::DEFAULT_COLOUR ? 0xFFFFFFFFu : piece->colour;
            auto* label = new TextLabel(piece->text, medium, colour, static_cast<float>(static_cast<int>(x)), y, 0.0f);
            label->flags = 3;
            label->bShadow = 0;
            appendChild(label);
            x += piece->width;
        }
        y -= step;
    }

    // The buttons one line below: alone in the middle, or side by side.
    if (buttons == 0) return;
    y -= step;
    if (!button1Caption.empty()) {
        auto* button = new MenuButton(button1Caption, std::wstring(), buttons == 1 ? 0.0f : -85.0f, y - 25, 0.0f);
        button->setWidth(160);
        addItem(button, false);
        pButton1 = button;
    }
    if (!button2Caption.empty()) {
        auto* button = new MenuButton(button2Caption, std::wstring(), 85.0f, y - 25, 0.0f);
        button->setWidth(160);
        addItem(button, false);
        pButton2 = button;
    }
}

void ContextMessageBox::tickContents(double time, double delta) {
    ContextMenu::tickContents(time, delta);
    // Both in one tick leave the second's answer.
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
    // The screen stack draws only its top: a box that clears nothing shows
    // the screen that opened it.
    if (clearColor == 0)
        if (auto* beneath = dynamic_cast<Context*>(static_cast<OqaBase*>(prev))) beneath->renderContext();
    ContextMenu::renderContents();
}

void ContextMessageBox::onActivate(bool bFirstTime) {
    ContextMenu::onActivate(bFirstTime);
    // Not again when a box above it closes.
    if (bFirstTime) static_cast<Sound*>(OQA->pResourceManager->find(L"bling", true))->playAtRate(1.0f);
}
