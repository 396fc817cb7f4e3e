/*
 * Gives menu items their frame, hover and press animation, and text drawing. tick works out the
 * hover, fade, pulse and caption colour that render then uses, so an item drawn before its first
 * tick still has colour 0. A press seen by tick only starts the pulse; the click itself arrives
 * through onClick, which raises a flag that stays up until takeClicked. The frame and its
 * highlight are two separate skins that have to be replaced, moved and resized together.
 * Subclasses here run the base tick first, because they rely on its bHovered, and draw their
 * content in renderValue.
 */
#include "menu/MenuItem.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/audio/Sound.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "fx/FrameSkin.h"
#include "menu/ContextMenu.h"
#include "platform/Color.h"

MenuItem::MenuItem(const std::wstring& caption_, const std::wstring& tooltip_, float x, float y, float z)
    : captionLocation(ContextMenu::layoutDirection.captionLeading), caption(caption_), tooltip(tooltip_) {
    bHasInvXform = true;

    // A display of less than half a pixel per unit gets the small font.
    const OqaGraphics* graphics = OQA->pGraphics;
    const float pixelsPerUnit = graphics ? graphics->getPixelsPerUnit().x : 1.0f;
    // Without GLOBAL the font stays NULL, and the text methods then draw nothing instead of
    // failing.
    if (GLOBAL) pFont = pixelsPerUnit < 0.5f ? GLOBAL->fontSmall : GLOBAL->fontMedium;

    // Screens lay out for left to right; a right-to-left language mirrors them.
    if (OQA->pLanguage && OQA->pLanguage->rightToLeft == 1) x = -x;
    // The mirrored x goes to both renderables: in a right-to-left language an item built at x =
    // 200 stands at -200.
    position = Vector(x, y, z);
    updateVisuals();
    highlight.position = Vector(x, y, z);
    highlight.updateVisuals();

    // The edit box's frame with its 25-texel rounded ends, stretched sideways.
    setFrameTexture(static_cast<Texture*>(OQA->pResourceManager->find(L"gui-game-editbox", true)), 25, 0, 0, 25);
    // The resize has to follow setFrameTexture, which creates the two frames it works on.
    getFrameSkin()->resize(256.0f, -1.0f);
    getHighlightSkin()->resize(256.0f, -1.0f);
    updateVisuals();
}

MenuItem::~MenuItem() = default;

FrameSkin* MenuItem::getFrameSkin() const { return static_cast<FrameSkin*>(pSkin); }

FrameSkin* MenuItem::getHighlightSkin() const { return static_cast<FrameSkin*>(highlight.pSkin); }

float MenuItem::getFrameWidth() const { return pSkin ? pSkin->size.width : 0.0f; }

float MenuItem::getFrameHeight() const { return pSkin ? pSkin->size.height : 0.0f; }

// The new frames start at the texture's own size, so a width set earlier is lost and setWidth has
// to be called again afterwards.
void MenuItem::setFrameTexture(Texture* texture, int left, int top, int bottom, int right) {
    OQA_ASSERT(texture && texture->skins.size() >= 2);
    // Only frames this item made are its to delete.
    if (bOwnsSkin) deleteSkin();
    if (highlight.bOwnsSkin) highlight.deleteSkin();
    bOwnsSkin = true;
    highlight.bOwnsSkin = true;

    auto* frame = new FrameSkin(static_cast<Quad*>(texture->skins[0]));
    frame->setInsets(left, top, bottom, right);
    pSkin = frame;
    updateVisuals();

    auto* lit = new FrameSkin(static_cast<Quad*>(texture->skins[1]));
    lit->setInsets(left, top, bottom, right);
    highlight.pSkin = lit;
    highlight.updateVisuals();
}

void MenuItem::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    const OqaInput* input = OQA->pInput;

    // Hover: the ticking context's pointer against the unturned, unpulsed frame.
    bHovered = bForceHover;
    // Without a current context there is no pointer to test, and only bForceHover can make the
    // item hovered.
    if (const Context* context = OQA->currentContext; context && pSkin) {
        const Vector& p = context->pointerPos;
        // Dividing by baseScale rather than the pulsing scale keeps the hover area steady during a
        // press; baseScale must therefore not be 0.
        const float lx = (p.x - position.x) / baseScale;
        const float ly = (p.y - position.y) / baseScale;
        bHovered = pSkin->isPointOver(lx, ly) || bForceHover;
    }

    // The highlight fades over a quarter second with a mouse; on a touch
    // screen it shows only while the finger is down on the item.
    if (input && input->inputMode == 1) {
        // At 4 per second a tick of 0.05 s moves the level by 0.2, so a full fade takes five such
        // ticks; the clamp stops it at either end.
        hoverFade = std::clamp(hoverFade + (bHovered ? 4.0 : -4.0) * delta, 0.0, 1.0);
    } else {
        hoverFade = bHovered && input && input->isPointerPressed(0) ? 1.0 : 0.0;
    }

    // A press restarts the pulse, even one still running.
    clickPulse = static_cast<float>(std::max(0.0, clickPulse - 4.0 * delta));
    // Tested after the decay, so the tick of the press itself starts at exactly 1.
    if (bHovered && !bItemDisabled && input && input->isAnyPointerDown()) clickPulse = 1.0f;

    // Wider and flatter, then slightly narrower, then at rest.
    const float wave = std::sin(-TWO_PI * clickPulse);
    // Pulse 1 gives a sine of 0 and so no jump at the press. At 0.75 the sine is 1 and k = 1.1125,
    // wider; at 0.25 it is -1 and k = 0.9625, narrower; at 0, k is 1 again.
    const float k = static_cast<float>(1.0 + 0.15 * static_cast<double>(clickPulse) * static_cast<double>(wave));
    // At rest k is 1 and the scale already matches, so the visuals are rebuilt only while
    // something changes. Height is divided by k, which keeps the frame's area constant.
    if (scale.x != baseScale * k) {
        scale = Vector(baseScale * k, baseScale / k, 1.0f);
        updateVisuals();
    }

    if (bItemDisabled) colorCurrent = colorDisabled;
    else lerpColor(&colorCurrent, colorNormal, colorHover, static_cast<float>(hoverFade));
}

void MenuItem::render() {
    if (bHidden) return;

    // The frame's drop shadow, two units down.
    const OqaGraphics* graphics = OQA->pGraphics;
    if (bShadow && graphics && graphics->bHighDetail) {
        Renderable shadow;
        shadow.bSkipVisibility = true;
        shadow.pSkin = pSkin;
        shadow.position = Vector(position.x, position.y - 2.0f, position.z);
        shadow.rotation = rotation;
        shadow.scale = scale;
        shadow.color = 0x40000000u;
        shadow.updateVisuals();
        shadow.render();
        // The shadow only borrows the frame, so it lets go before it is destroyed; the item draws
        // with the same skin right after.
        shadow.pSkin = nullptr;
    }

    Renderable::render();

    // The highlight pulses with the item.
    if (!bItemDisabled && hoverFade > 0.0) {
        highlight.scale = scale;
        highlight.updateVisuals();
        const auto alpha = static_cast<uint32_t>(static_cast<int>(std::clamp(hoverFade, 0.0, 1.0) * 255.0));
        // Only the alpha byte follows the fade, the highlight's RGB is kept: a level of 0.5 gives
        // 127, or 0x7F.
        highlight.color = (highlight.color & 0x00FFFFFFu) | (alpha << 24);
        highlight.render();
    }

    renderValue(position.x, position.y, position.z);

    // The tooltip along the bottom edge of the screen.
    if (bHovered) {
        const std::wstring& hint = bItemDisabled ? disabledTooltip : tooltip;
        FontQuad* small = GLOBAL ? GLOBAL->fontSmall : nullptr;
        if (!hint.empty() && small) {
            const int h = graphics ? graphics->logicalHeight : 0;
            // The y origin is the middle of the screen: with a logical height of 720 the text
            // stands at 2 - 360 = -358, two units above the bottom edge.
            small->drawTextWithShadowAt(0xFFFFFFFFu, 0x24, hint, 0x80000000u,
                                        Vector(0.0f, static_cast<float>(2 - h / 2), 0.0f), Vector(0.0f, -1.0f, 0.0f));
        }
    }

    // The caption beside, inside or above the frame.
    const float w = getFrameWidth();
    const float h = getFrameHeight();
    Vector offset;
    int flags = 0;
    float fit = 1.0f;
    // The flags join a horizontal part (2 starts at the point, 4 centres on it, 8 ends there) with
    // a vertical one (0x10 centred, 0x20 standing on it), so that outside captions grow away from
    // the frame. On a 256-wide frame CAPTION_LEFT ends at -128 - 5 = -133.
    switch (captionLocation) {
        case CAPTION_LEFT:
            offset = Vector(-(w / 2) - 5.0f, 0.0f, 0.0f);
            flags = 0x18;
            break;
        case CAPTION_INSIDE:
            fit = getFitScale(caption);
            flags = 0x14;
            break;
        case CAPTION_RIGHT:
            offset = Vector(w / 2 + 5.0f, 0.0f, 0.0f);
            flags = 0x12;
            break;
        case CAPTION_ABOVE:
            offset = Vector(0.0f, h / 2 + 5.0f, 0.0f);
            flags = 0x24;
            break;
        default: oqaFatal("render", "MenuItem", 180, L"Invalid caption location.");
    }
    if (!pFont) return;
    Renderable at;
    at.bSkipVisibility = true;
    // The offset is in the item's own space; converting it makes the caption turn and pulse with
    // the frame.
    at.position = local2world(offset);
    at.rotation = rotation;
    at.scale = Vector(scale.x * fit, scale.y * fit, scale.z * fit);
    at.color = colorCurrent;
    at.updateVisuals();
    if (bShadow && !bItemDisabled) {
        pFont->drawTextWithShadow(&at, flags, caption, 0x40000000u, Vector(0.0f, -2.0f, 0.0f));
    } else {
        pFont->drawTextWith(&at, flags, caption);
    }
}

float MenuItem::getFitScale(const std::wstring& text) const {
    if (!pFont) return 1.0f;
    float tw = 0.0f, th = 0.0f;
    pFont->measureText(text, false, nullptr, &tw, &th);
    const int inner = static_cast<int>(getFrameWidth() - getFrameHeight());
    // A frame 256 wide and 50 high leaves 206 units, so a text 412 wide gets 0.5. The minimum of
    // 11 also keeps a frame no wider than it is high from giving a zero or negative factor; such a
    // text stays at full size.
    if (inner >= 11 && tw > static_cast<float>(inner)) return static_cast<float>(inner) / tw;
    return 1.0f;
}

// Unlike the base version this ignores bNavigable, so an item offers its point whatever that flag
// says.
Vector MenuItem::getNavigationPoint(int index) {
    if (index != 0) return Vector(-1.0f, -1.0f, -1.0f);
    return toScreen(Vector(position.x, position.y - getFrameHeight() / 4, position.z));
}

void MenuItem::renderValue(float, float, float) {}

void MenuItem::onClick() {
    // A flag and not a count: two clicks before the next takeClicked are seen as one.
    bClicked = true;
    static_cast<Sound*>(OQA->pResourceManager->find(L"mouseClick", true))->play();
}

bool MenuItem::takeClicked() {
    const bool clicked = bClicked;
    bClicked = false;
    return clicked;
}

void MenuItem::setPosition(float x, float y, float z) {
    position = Vector(x, y, z);
    updateVisuals();
    // The highlight is a renderable of its own, and render refreshes its scale and colour but not
    // its position; left out here, it would stay at the old place.
    highlight.position = Vector(x, y, z);
    highlight.updateVisuals();
}

void MenuItem::setWidth(int width) {
    getFrameSkin()->resize(static_cast<float>(width), -1.0f);
    getHighlightSkin()->resize(static_cast<float>(width), -1.0f);
    // Only the item needs refreshing here, since render updates the highlight's visuals before
    // drawing it.
    updateVisuals();
}

void MenuItem::renderTickMark(FontQuad* font) {
    if (!font) return;
    Renderable at;
    at.bSkipVisibility = true;
    at.position = local2world(Vector(0.0f, 0.0f, 0.0f));
    at.rotation = rotation;
    at.scale = scale;
    at.color = colorCurrent;
    at.updateVisuals();
    font->drawTextWith(&at, 0x14, std::wstring(1, wchar_t(1)));
}

void MenuItem::drawValueText(const std::wstring& text, float x, float y, float z, float fit) {
    if (!pFont) return;
    Renderable at;
    at.bSkipVisibility = true;
    at.position = Vector(x, y, z);
    at.rotation = rotation;
    // The fit multiplies the current scale, so a shrunk value still pulses: fit 0.5 at a pulse
    // width of 1.1125 draws at about 0.556.
    at.scale = Vector(scale.x * fit, scale.y * fit, scale.z * fit);
    at.color = colorCurrent;
    at.updateVisuals();
    if (bShadow) pFont->drawTextWithShadow(&at, 0x14, text, 0x40000000u, Vector(0.0f, -2.0f, 0.0f));
    else pFont->drawTextWith(&at, 0x14, text);
}
