/*
 * Builds a textured ring and a text label around one centre, then turns the ring and fades it by
 * its age. tick computes the alpha from elapsed before advancing it, so the first tick draws the
 * ring fully transparent, and asks for destruction once lifetime is exceeded.
 */
#include "game/effects/WarningStrip.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/MathConstants.h"
#include "fx/RingQuad.h"
#include "fx/TextLabel.h"
#include "game/effects/EffectSkinSource.h"

// Radius 100 has a circumference of about 628, or 2.45 textures, which becomes 2.25. A radius
// below about 10.2 gives 0.
float WarningStrip::stripeRepeats(float radius) {
    return static_cast<float>(static_cast<int>(TWO_PI * radius / 256.0f * 4.0f)) / 4.0f;
}

WarningStrip::WarningStrip(uint32_t colour, const std::wstring& text, const Vector& at, float z, float radius) {
    bOwnsSkin = true;

    // The striped ring, its stripe frame's height wide.
    const Quad* frame = findEffectQuad(L"warningStrip:0");
    auto* ring = new RingQuad(isHighDetail() ? 64 : 32);
    ring->setSource(*frame, stripeRepeats(radius));
    const float h = frame->size.height;
    // The radius given is the middle of the band: with radius 200 and a frame 40 high, the edges
    // lie at 220 and 180.
    ring->setRadii(radius + h / 2.0f, radius - h / 2.0f);
    pSkin = ring;

    position = Vector(at.x, at.y, z);
    color = colour;
    updateVisuals();

    // The word, centred both ways, shown as long as the strip.
    pLabel = new TextLabel(text, GLOBAL ? GLOBAL->fontSmallOutline : nullptr, colour, at.x, at.y, z);
    pLabel->bShadow = 0;
    pLabel->flags |= FontQuad::CENTER_Y;
    // Copied once, so a later change of lifetime would not reach the label.
    pLabel->showTime = lifetime;
    appendChild(pLabel);
}

RingQuad* WarningStrip::ring() const { return static_cast<RingQuad*>(pSkin); }

void WarningStrip::tick(double time, double delta) {
    Renderable::tick(time, delta);
    // One turn in about 50 s.
    rotation.z += 0.125f * static_cast<float>(delta);
    updateVisuals();

    // In over the first half second, out over the last.
    int alpha = 255;
    // At 0.25 s and again at 2.75 s the alpha is 127; between 0.5 s and 2.5 s it stays 255.
    if (elapsed < 0.5)
        alpha = static_cast<int>(std::clamp(2.0 * elapsed, 0.0, 1.0) * 255.0);
    else if (lifetime - elapsed < 0.5)
        alpha = static_cast<int>(255.0 - std::clamp((elapsed - (lifetime - 0.5)) / 0.5, 0.0, 1.0) * 255.0);
    // Replaces the top byte alone, so the alpha of the colour passed to the constructor is lost at
    // the first tick.
    color = (color & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);

    elapsed += delta;
    if (lifetime < elapsed) bDestroyRequested = true;
}

void WarningStrip::render() {
    Renderable::render();
    OqaBase::render();
}
