/*
 * Draws a bar in two layers: its own skin is the optional background frame, and barPart holds a
 * private Quad showing the uncovered share of the bar frame. Each change of fraction cuts that
 * Quad afresh from the atlas frame, which stays unmodified. The transform then passes from the bar
 * to the part, and rendering paints the part last so that it lies on top.
 */
#include "app/PercentageBar.h"

#include <algorithm>

#include "engine/core/ErrorManager.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"

namespace {
// Keypad anchors of the filled part: the edge it fills from.
constexpr unsigned ANCHOR_BOTTOM_CENTRE = 2;
constexpr unsigned ANCHOR_LEFT_CENTRE = 4;
}  // namespace

PercentageBar::PercentageBar(Texture* texture, int32_t backgroundFrameIndex, int32_t barIndex, bool vertical)
    : pTexture(texture), barFrameIndex(barIndex), bVertical(vertical) {
    OQA_ASSERT(texture && barIndex >= 0 && static_cast<size_t>(barIndex) < texture->skins.size());
    if (backgroundFrameIndex >= 0) {
        OQA_ASSERT(static_cast<size_t>(backgroundFrameIndex) < texture->skins.size());
        pSkin = texture->skins[backgroundFrameIndex];
    }
    // A separate Quad is needed because setFraction rewrites its texture window; doing that to the
    // atlas frame would lose the full extent.
    Quad* quad = new Quad();
    quad->pTexture = texture;
    quad->setOriginAlignment(bVertical ? ANCHOR_BOTTOM_CENTRE : ANCHOR_LEFT_CENTRE);
    barPart.pSkin = quad;
    barPart.bOwnsSkin = true;
    // The filled part starts at the edge it fills from.
    const Quad* frame = barFrame();
    if (bVertical)
        barPart.position = Vector(0.0f, -frame->size.height / 2.0f, 0.0f);
    else
        barPart.position = Vector(-frame->size.width / 2.0f, 0.0f, 0.0f);
    // Cuts the Quad for the first time; until here it has no window.
    setFraction(0.0f);
}

PercentageBar::~PercentageBar() = default;

Quad* PercentageBar::barFrame() const { return static_cast<Quad*>(pTexture->skins[barFrameIndex]); }

void PercentageBar::setFraction(float f) {
    fraction = std::clamp(f, 0.0f, 1.0f);
    const Quad* frame = barFrame();
    Quad* quad = static_cast<Quad*>(barPart.pSkin);
    UVRect uv = frame->uv;
    ImageRect texels = frame->texelRect;
    if (bVertical) {
        // The bottom edge stays and the top moves: with vBottom 1 and vTop 0, a fraction of 0.25
        // gives 0.75.
        uv.vTop = uv.vBottom + fraction * (uv.vTop - uv.vBottom);
        texels.top = texels.bottom - static_cast<int>(fraction * static_cast<float>(texels.height()));
    } else {
        uv.uRight = uv.uLeft + fraction * (uv.uRight - uv.uLeft);
        // Cut to whole texels: half of 101 gives 50.
        texels.right = texels.left + static_cast<int>(fraction * static_cast<float>(texels.width()));
    }
    quad->uv = uv;
    quad->texelRect = texels;
    quad->updateSizeFromTexture();
    // Set again because the size has just changed.
    quad->setOriginAlignment(bVertical ? ANCHOR_BOTTOM_CENTRE : ANCHOR_LEFT_CENTRE);
    updateVisuals();
}

void PercentageBar::render() {
    if (bHidden) return;
    Renderable::render();
    barPart.color = color;
    barPart.render();
}

void PercentageBar::updateVisuals() {
    Renderable::updateVisuals();
    barPart.postXform = Xform;
    barPart.updateVisuals();
}
