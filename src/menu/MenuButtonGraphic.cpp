/*
 * Draws a strip that grows once into a full panel. While collapsed, each tick updates the hover
 * fade and checks for the trigger that calls expand(); afterwards ticks and drawing pass on to the
 * children. The position is the centre of the current frame, so it moves when the frame grows,
 * while the caption stays where it was.
 */
#include "menu/MenuButtonGraphic.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontQuad.h"
#include "engine/language/Language.h"
#include "fx/FrameSkin.h"
#include "menu/ContextMenu.h"
#include "menu/MenuFrame.h"
#include "platform/Color.h"

MenuButtonGraphic::MenuButtonGraphic(const std::wstring& caption_, float x, float y, float z, float width,
                                     float panelHeight_)
    : caption(caption_), panelHeight(panelHeight_) {
    if (OQA->pLanguage && OQA->pLanguage->rightToLeft == 1) x = -x;
    // The pointer test needs the inverse transform.
    bHasInvXform = true;
    // Puts the strip at the top of the area: with y 0 and panelHeight 250 the centre is 100, so
    // the strip spans 75 to 125.
    position = Vector(x, y + panelHeight / 2 - STRIP_HALF_HEIGHT, z);
    updateVisuals();
    bOwnsSkin = true;
    // expand() casts this skin to FrameSkin without a check, so no other kind may take its place.
    pSkin = newMenuFrame(L"gui-game-button:0", width, 2 * STRIP_HALF_HEIGHT);
    updateVisuals();
}

void MenuButtonGraphic::tick(double time, double delta) {
    if (bExpanded) {
        OqaBase::tick(time, delta);
        return;
    }

    // The icon brightens while the pointer of the ticking screen is over the
    // strip, in every input mode.
    const Context* context = OQA->currentContext;
    bHovered = context && isPointOver(context->pointerPos);
    // The step is 4 times delta: at a delta of 0.05 the fade moves by 0.2 and needs five ticks
    // from end to end.
    hoverFade = std::clamp(hoverFade + (bHovered ? 4.0 : -4.0) * delta, 0.0, 1.0);

    // Key navigation never shows the strip; a pointer must press on it.
    const OqaInput* input = OQA->pInput;
    if (ContextMenu::menuNavigationMode == ContextMenu::NAVIGATION_KEYS ||
        (bHovered && input && input->isAnyPointerDown()))
        expand();
}

// Undoes the constructor's offset, 100 back to 0 for a height of 250. A second call would shift
// the panel again; the early return in tick() prevents that.
void MenuButtonGraphic::expand() {
    bExpanded = true;
    position.y -= panelHeight / 2 - STRIP_HALF_HEIGHT;
    auto* frame = static_cast<FrameSkin*>(pSkin);
    frame->resize(frame->size.width, panelHeight);
    updateVisuals();
}

void MenuButtonGraphic::render() {
    if (bHidden) return;
    Renderable::render();
    FontQuad* font = GLOBAL ? GLOBAL->fontMedium : nullptr;
    const Vector captionAt = getCaptionPosition();
    const int centred = FontQuad::CENTER_X | FontQuad::CENTER_Y;
    if (font) font->drawText(MENU_FRAME_TEXT_COLOUR, centred, caption, captionAt);
    if (bExpanded) {
        OqaBase::render();
        return;
    }
    if (!font) return;
    // The icon at the strip's trailing end, right-aligned.
    uint32_t iconColour = 0;
    lerpColor(&iconColour, MENU_FRAME_TEXT_COLOUR, MENU_CAPTION_COLOUR, static_cast<float>(hoverFade));
    const Vector iconAt(position.x + pSkin->size.width / 2 - 25, captionAt.y, position.z);
    font->drawText(iconColour, FontQuad::ALIGN_RIGHT | FontQuad::CENTER_Y, std::wstring(1, EXPAND_ICON), iconAt);
}

// Gives the same point in both states: 100 + 25 - 25 collapsed and 0 + 125 - 25 expanded, for a
// height of 250.
Vector MenuButtonGraphic::getCaptionPosition() const {
    return Vector(position.x, position.y + pSkin->size.height / 2 - STRIP_HALF_HEIGHT, position.z);
}
