#include "menu/GUIitem.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "fx/FrameSkin.h"
#include "platform/Color.h"

namespace {

// Skin i of the texture, or its last one when it has fewer; null when it has
// none or the skin is not a picture quad.
Quad* guiFrameSource(Texture* texture, size_t i) {
    if (!texture || texture->skins.empty()) return nullptr;
    return dynamic_cast<Quad*>(texture->skins[std::min(i, texture->skins.size() - 1)]);
}

// Top and left alignment: the point is the text's top left anyway; kept so
// that the flags say where the text stands.
constexpr int GUI_TEXT_TOP = 0x01;
constexpr int GUI_TEXT_LEFT = 0x02;

}  // namespace

GUIitem::GUIitem(GUItheme* theme_, int style) : theme(theme_) {
    // Pointer tests need the inverse transform.
    bHasInvXform = true;
    frameOutset = theme->frameOutset;
    frameInsets = theme->frameInsets;
    font = theme->font;
    theme->setStyle(this, style);
    resizeFrames();
}

GUIitem::~GUIitem() { deleteFrames(); }

void GUIitem::deleteFrames() {
    pSkin = nullptr;
    delete normalFrame;
    delete focusFrame;
    delete disabledFrame;
    normalFrame = focusFrame = disabledFrame = nullptr;
}

void GUIitem::setFrameTexture(Texture* texture) {
    deleteFrames();
    Quad* normal = guiFrameSource(texture, 1);
    Quad* disabled = guiFrameSource(texture, 0);
    Quad* focus = guiFrameSource(texture, 2);
    if (normal && disabled && focus) {
        FrameSkin** frames[] = {&normalFrame, &disabledFrame, &focusFrame};
        Quad* sources[] = {normal, disabled, focus};
        for (int i = 0; i < 3; ++i) {
            *frames[i] = new FrameSkin(sources[i]);
            (*frames[i])->setInsets(frameInsets.left, frameInsets.top, frameInsets.bottom, frameInsets.right);
        }
        pSkin = normalFrame;
    }
    updateVisuals();
}

void GUIitem::resizeFrames() {
    // A side still 0 keeps the picture's size.
    const float w = width > 0 ? static_cast<float>(width + 2 * frameOutset) : 0.0f;
    const float h = height > 0 ? static_cast<float>(height + 2 * frameOutset) : 0.0f;
    for (FrameSkin* frame : {normalFrame, focusFrame, disabledFrame})
        if (frame) frame->resize(w, h);
    updateVisuals();
}

void GUIitem::setSize(int width_, int height_) {
    width = width_;
    height = height_;
    resizeFrames();
}

void GUIitem::applyStyle(int style) {
    frameOutset = theme->frameOutset;
    frameInsets = theme->frameInsets;
    theme->setStyle(this, style);
    resizeFrames();
}

void GUIitem::setTexts(const std::wstring& caption_, const std::wstring& hint_, const std::wstring& disabledHint_) {
    caption = caption_;
    hint = hint_;
    disabledHint = disabledHint_;
}

void GUIitem::addChild(GUIitem* item) {
    appendChild(item);
    updateVisuals();
}

void GUIitem::updateVisuals() {
    Renderable::updateVisuals();
    // Children stand in this item's frame.
    for (BasicLink* link = firstChild; link; link = link->next) {
        if (link->bDestroyRequested) continue;
        if (auto* child = dynamic_cast<Renderable*>(link)) child->setMatrix(Xform);
    }
}

void GUIitem::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    hovered = isUnderPointerTop();
    // A quarter of a second from one end of the fade to the other.
    hover = std::clamp(hover + (hovered ? 4.0 : -4.0) * delta, 0.0, 1.0);
    if (isDisabledInChain())
        currentColor = disabledColor;
    else
        lerpColor(&currentColor, normalColor, hoverColor, static_cast<float>(hover));
}

bool GUIitem::getCaptionPlacement(CaptionPlacement* placement) const {
    // The current frame's size; an item without frames uses its own.
    const float w = pSkin ? pSkin->size.width : static_cast<float>(width);
    const float h = pSkin ? pSkin->size.height : static_cast<float>(height);
    const float m = theme ? static_cast<float>(theme->textMargin) : 0.0f;
    const float inside = static_cast<float>(width) - 2.0f * m;
    constexpr float ANY_WIDTH = 9999.0f;
    CaptionPlacement& p = *placement;
    switch (captionLocation) {
        case CAPTION_LEFT: p = {-w / 2 - m, 0.0f, FontQuad::ALIGN_RIGHT | FontQuad::CENTER_Y, ANY_WIDTH}; break;
        case CAPTION_CENTRE: p = {0.0f, 0.0f, FontQuad::CENTER_X | FontQuad::CENTER_Y, ANY_WIDTH}; break;
        case CAPTION_RIGHT: p = {w / 2 + m, 0.0f, GUI_TEXT_LEFT | FontQuad::CENTER_Y, ANY_WIDTH}; break;
        case CAPTION_ABOVE: p = {0.0f, h / 2 + m, FontQuad::CENTER_X | FontQuad::ALIGN_BOTTOM, ANY_WIDTH}; break;
        case CAPTION_INSIDE_LEFT: p = {-w / 2 + m, 0.0f, GUI_TEXT_LEFT | FontQuad::CENTER_Y, inside}; break;
        case CAPTION_INSIDE_RIGHT: p = {w / 2 - m, 0.0f, FontQuad::ALIGN_RIGHT | FontQuad::CENTER_Y, inside}; break;
        case CAPTION_INSIDE_TOP: p = {0.0f, h / 2 - m, GUI_TEXT_TOP | FontQuad::CENTER_X, inside}; break;
        default: return false;
    }
    return true;
}

void GUIitem::render() {
    // Hidden: nothing, children included.
    if (bHidden) return;

    // The frame of the state.
    const bool bDisabled = isDisabledInChain();
    FrameSkin* frame = bDisabled ? disabledFrame : hasFocus() ? focusFrame : normalFrame;
    if (frame != pSkin) {
        pSkin = frame;
        updateVisuals();
    }
    Renderable::render();

    // The hint, centred just above the bottom edge of the screen.
    FontQuad* hintFont = GLOBAL ? GLOBAL->fontSmall : nullptr;
    if (hovered && hintFont) {
        const OqaGraphics* graphics = OQA->pGraphics;
        const int screenHeight = graphics ? graphics->logicalHeight : 480;
        const Vector at(0.0f, static_cast<float>(4 - screenHeight / 2), 0.0f);
        const int flags = FontQuad::CENTER_X | FontQuad::ALIGN_BOTTOM;
        if (bDisabled)
            hintFont->drawText(0xFFFFFFFFu, flags, disabledHint, at);
        else
            hintFont->drawTextWithShadowAt(0xFFFFFFFFu, flags, hint, 0xFF000000u, at, Vector(0.0f, -1.0f, 0.0f));
    }

    // The caption in the item's frame.
    if (!caption.empty()) {
        CaptionPlacement placement;
        if (!getCaptionPlacement(&placement)) OQA_FATAL(L"Invalid caption location.");
        if (font) {
            Renderable at;
            at.bSkipVisibility = true;
            at.postXform = Xform;
            at.color = currentColor;
            at.position = Vector(placement.x, placement.y, 0.0f);
            at.updateVisuals();
            font->drawTextClipped(&at, placement.flags, caption, placement.maxWidth);
        }
    }

    // The children.
    OqaBase::render();
}
