#include "game/overlays/CommentOverlay.h"

#include "app/Global.h"
#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "fx/TextLabel.h"
#include "fx/TextLine.h"
#include "fx/TextParagraph.h"
#include "game/framework/PlayField.h"
#include "menu/ContextManager.h"
#include "menu/MenuButton.h"
#include "menu/MenuPanel.h"

OQA_IMPLEMENT_HASHED_CLASS(CommentOverlay, 0x5CEEE251u, OQA_PARENT(OverlayBase), OQA_LINK_FACTORY(CommentOverlay))

namespace {
constexpr int32_t MESSENGER_PLAYER3 = 3;

// The click sound, when the data has it.
Sound* popSound() {
    const ResourceManager* resources = OQA->pResourceManager;
    return resources ? dynamic_cast<Sound*>(resources->find(L"pop", false)) : nullptr;
}
}  // namespace

CommentOverlay::CommentOverlay() {
    appendChild(new MenuPanel(L"Type in your comment here:", false, 0.0f, 100.0f, 0.0f, 700.0f, 300.0f));
    textContainer = new OqaBase();
    appendChild(textContainer);
    sendButton = new MenuButton(L"Send comment", std::wstring(), -150.0f, 0.0f, 0.0f);
    appendChild(sendButton);
    cancelButton = new MenuButton(std::wstring(1, wchar_t(2)) + L" Cancel", std::wstring(), 150.0f, 0.0f, 0.0f);
    appendChild(cancelButton);
    layoutText();
}

void CommentOverlay::tickContents(double time, double delta) {
    OverlayBase::tickContents(time, delta);
    if (sendButton->takeClicked()) {
        if (PlayField* field = PlayField::getCurrent())
            field->showLocalMessage(MESSENGER_PLAYER3, 0, L"Thank you!", 2.0f);
        bCloseRequested = true;
    }
    if (cancelButton->takeClicked()) bCloseRequested = true;
    if (const OqaInput* input = OQA->pInput) typeCharacter(input->typedChar);
}

void CommentOverlay::typeCharacter(int c) {
    if (c == '\b') {
        if (comment.empty()) return;
        if (Sound* pop = popSound()) pop->playAtRate(0.5f);
        comment.pop_back();
        layoutText();
    } else if (c >= 32 && c <= 125 && c != 96) {
        if (Sound* pop = popSound()) pop->play();
        comment.push_back(static_cast<wchar_t>(c));
        layoutText();
    }
}

void CommentOverlay::layoutText() {
    // A label may be freed at once by its delete request: take the next first.
    for (BasicLink* link = textContainer->firstChild; link;) {
        BasicLink* following = link->next;
        static_cast<OqaBase*>(link)->requestDelete();
        link = following;
    }
    FontQuad* font = GLOBAL ? GLOBAL->fontSmall : nullptr;
    if (!font) return;
    const int screenWidth = OQA->pGraphics ? OQA->pGraphics->logicalWidth : 800;
    const int w = static_cast<int>(screenWidth * 0.75);
    const float lineStep = static_cast<float>(font->fontHeightRaw);
    TextParagraph paragraph(comment + L"_", font, static_cast<float>(w), lineStep);
    const float x0 = static_cast<float>(w / -2);
    float y = 200.0f;
    for (int i = 0; i < paragraph.getLineCount(); i++) {
        const TextLine* line = paragraph.getLine(i);
        float x = x0;
        for (int k = 0; k < line->getPieceCount(); k++) {
            const TextPiece* piece = line->getPiece(k);
            const uint32_t colour = piece->colour == TextLine::DEFAULT_COLOUR ? 0xFFFFFFFFu : piece->colour;
            auto* label = new TextLabel(piece->text, font, colour, x, y, 0.0f);
            label->flags = 2;
            label->bShadow = 0;
            textContainer->appendChild(label);
            x += piece->width;
        }
        y -= lineStep;
    }
}

void CommentOverlay::renderContents() {
    if (PlayField* field = PlayField::getCurrent()) field->getGameContext()->renderContext();
    OverlayBase::renderContents();
    if (GLOBAL && GLOBAL->pContextManager && GLOBAL->pContextManager->pPointerLayer)
        GLOBAL->pContextManager->pPointerLayer->renderContext();
}
