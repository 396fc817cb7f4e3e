#include "menu/MenuItem.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Rect.h"
#include "platform/Color.h"

MenuItem::MenuItem(const std::wstring& caption_, const std::wstring& tooltip_, float x, float y, float z)
    : caption(caption_), tooltip(tooltip_) {
    bHasInvXform = true;
    if (GLOBAL) pFont = GLOBAL->fontMedium;
    setPosition(x, y, z);
}

void MenuItem::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    const Context* context = OQA->currentContext;
    bHovered = bForceHover || (context && isOverFrame(context->pointerPos));
    hoverFade = std::clamp(hoverFade + (bHovered ? 4.0 : -4.0) * delta, 0.0, 1.0);
    if (bItemDisabled) colorCurrent = colorDisabled;
    else lerpColor(&colorCurrent, colorNormal, colorHover, static_cast<float>(hoverFade));
}

bool MenuItem::isOverFrame(const Vector& point) const {
    const float lx = (point.x - position.x) / baseScale;
    const float ly = (point.y - position.y) / baseScale;
    return lx >= -frameWidth / 2 && lx < frameWidth / 2 && ly >= -frameHeight / 2 && ly < frameHeight / 2;
}

void MenuItem::render() {
    if (bHidden) return;
    const float hw = frameWidth / 2 * baseScale;
    const float hh = frameHeight / 2 * baseScale;
    Rect(position.x - hw, position.y + hh, position.x + hw, position.y - hh)
        .drawOutline(bItemDisabled ? colorDisabled : (colorCurrent ? colorCurrent : colorNormal));
    renderValue(position.x, position.y, position.z);
    if (!pFont) return;
    const uint32_t captionColour = colorCurrent ? colorCurrent : colorNormal;
    if (bHovered) {
        const std::wstring& hint = bItemDisabled ? disabledTooltip : tooltip;
        const OqaGraphics* graphics = OQA->pGraphics;
        const int h = graphics ? graphics->logicalHeight : 480;
        if (!hint.empty())
            pFont->drawText(0xFFFFFFFFu, 0x24, hint,
                            Vector(0.0f, static_cast<float>(2 - h / 2), 0.0f));
    }
    Vector at = position;
    int flags = 0x14;
    switch (captionLocation) {
        case CAPTION_LEFT: at.x -= hw + 5; flags = 0x18; break;
        case CAPTION_RIGHT: at.x += hw + 5; flags = 0x12; break;
        case CAPTION_ABOVE: at.y += hh + 5; flags = 0x24; break;
        default: break;
    }
    pFont->drawText(captionColour, flags, caption, at);
}

Vector MenuItem::getNavigationPoint(int index) {
    if (index != 0) return Vector(-1.0f, -1.0f, -1.0f);
    return toScreen(Vector(position.x, position.y - frameHeight / 4, position.z));
}

void MenuItem::renderValue(float, float, float) {}

void MenuItem::onClick() { bClicked = true; }

bool MenuItem::takeClicked() {
    const bool clicked = bClicked;
    bClicked = false;
    return clicked;
}

void MenuItem::setPosition(float x, float y, float z) {
    position = Vector(x, y, z);
    updateVisuals();
}

void MenuItem::setWidth(int width) {
    frameWidth = static_cast<float>(width);
    updateVisuals();
}
