#include "game/player/SpeechBubble.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/object/BasicLink.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "fx/FrameSkin.h"
#include "fx/TextLine.h"
#include "fx/TextParagraph.h"

namespace {

constexpr uint32_t SHADOW_COLOUR = 0x40000000u;
// The text's room inside the frame: 10 units on each side.
constexpr int MARGIN = 20;
constexpr int MIN_SIZE = 40;

}  // namespace

SpeechBubble::SpeechBubble(int32_t style_, bool bAlternative) : style(style_) {
    // Without the application's fonts (a peer that draws nothing) the
    // bubble keeps its time but lays out no text.
    font = GLOBAL ? GLOBAL->fontSmall : nullptr;
    if (bAlternative) textColour = 0xffff00ffu;

    // Without a resource service the bubble has no picture and lays out nothing.
    if (!OQA->pResourceManager) {
        font = nullptr;
        return;
    }
    Texture* frames = static_cast<Texture*>(OQA->pResourceManager->find(L"gui-game-speechBubble", true));
    const size_t frame = (style == 0 ? 0 : 1) + (bAlternative ? 2 : 0);
    OQA_ASSERT(frame < frames->skins.size());
    FrameSkin* frameSkin = new FrameSkin(static_cast<Quad*>(frames->skins[frame]));
    frameSkin->setInsets(25, 15, 15, 25);
    pSkin = frameSkin;
    bOwnsSkin = true;
    setText(L"", 0.0, 0);
}

SpeechBubble::~SpeechBubble() { delete paragraph; }

FrameSkin* SpeechBubble::getFrameSkin() const { return static_cast<FrameSkin*>(pSkin); }

void SpeechBubble::setText(const std::wstring& text, double seconds, int width) {
    // Hidden at once; the old paragraph stays until the next text.
    if (text.empty()) {
        displayTime = 0.0;
        return;
    }
    // How long it shows: as asked, else by the text's length.
    displayTime = seconds > 0.0 ? seconds : std::max(2.5, 0.1 * static_cast<double>(text.size()));
    // A third of the screen unless a width is given.
    if (width <= 0) width = OQA->pGraphics ? OQA->pGraphics->logicalWidth / 3 : 0;
    if (!font) return;
    // The text, wrapped inside the margin.
    delete paragraph;
    paragraph = new TextParagraph(text, font, static_cast<float>(width - MARGIN), -1.0f);
    // The frame grows with the text, anchored at its lower left corner.
    FrameSkin* frameSkin = getFrameSkin();
    frameSkin->resize(static_cast<float>(std::max(MIN_SIZE, static_cast<int>(paragraph->width + MARGIN))),
                      static_cast<float>(std::max(MIN_SIZE, static_cast<int>(paragraph->height + MARGIN))));
    frameSkin->setOriginAlignment(1);
    updateVisuals();
}

void SpeechBubble::keepInside(const float* rect) {
    if (!pSkin) return;
    // The frame extends up and to the right of the position.
    const float w = pSkin->size.width * std::fabs(scale.x);
    const float h = pSkin->size.height * std::fabs(scale.y);
    position.x = std::max(rect[0], std::min(position.x, rect[2] - w));
    position.y = std::max(rect[3], std::min(position.y, rect[1] - h));
}

void SpeechBubble::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    displayTime -= delta;
    if (displayTime <= 0.0 && bDeleteWhenDone) bDestroyRequested = true;
}

void SpeechBubble::render() {
    if (displayTime <= 0.0 || !paragraph) return;

    // A soft shadow under the bubble.
    if (OQA->pGraphics && OQA->pGraphics->bHighDetail) {
        Renderable shadow;
        shadow.bSkipVisibility = true;
        shadow.color = SHADOW_COLOUR;
        const Vector below = position + Vector(0.0f, -2.0f, 0.0f);
        shadow.setTransform(pSkin, &below, &rotation, &scale, &postXform);
        shadow.render();
        shadow.pSkin = nullptr;
    }

    // The bubble.
    Renderable::render();

    // The lines, each centred on the bubble's middle.
    const float sx = scale.x;
    const float sy = scale.y;
    Renderable text;
    text.bSkipVisibility = true;
    text.scale = Vector(std::fabs(sx), sy, scale.z);
    const int bx = static_cast<int>(position.x);
    const int by = static_cast<int>(position.y);
    const float middleX = pSkin->size.width * 0.5f * sx;
    const float middleY = pSkin->size.height * 0.5f * sy;
    int y = static_cast<int>(middleY + (paragraph->height * 0.5f + 5.0f) * sy);
    for (int l = 0; l < paragraph->getLineCount(); ++l) {
        const TextLine* line = paragraph->getLine(l);
        if (!isLive(line)) continue;
        int x = static_cast<int>(middleX + line->width * -0.5f * std::fabs(sx));
        for (int p = 0; p < line->getPieceCount(); ++p) {
            TextPiece* piece = line->getPiece(p);
            if (!isLive(piece)) continue;
            text.position = Vector(static_cast<float>(x + bx), static_cast<float>(y + by), 0.0f);
            text.color = piece->colour == TextLine::DEFAULT_COLOUR ? textColour : piece->colour;
            text.updateVisuals();
            font->drawTextWith(&text, 3, piece->text);
            x = static_cast<int>(static_cast<float>(x) + piece->width * std::fabs(sx));
        }
        y = static_cast<int>(static_cast<float>(y) - paragraph->lineHeight * sy);
    }
}
