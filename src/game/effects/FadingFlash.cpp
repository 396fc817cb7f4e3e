/*
 * Shrinks a sprite linearly to nothing while a random factor makes its size jump each frame. It
 * runs on its own age, scaled by rate.
 */
#include "game/effects/FadingFlash.h"

#include <algorithm>

#include "game/effects/EffectRandom.h"

OQA_IMPLEMENT_CLASS(FadingFlash, OQA_PARENT(Renderable), OQA_NO_FACTORY)

FadingFlash::FadingFlash(Skin* skin, uint32_t colour, float x, float y, float z, float startScale_, double rate_)
    : startScale(startScale_), rate(rate_) {
    pSkin = skin;
    color = colour;
    position = Vector(x, y, z);
    setScale(startScale);
    updateVisuals();
}

void FadingFlash::tick(double, double delta) {
    age += static_cast<float>(delta * rate);
    // The clamp stops the scale from turning negative on the last tick. A start scale of 2 at age
    // 0.5 gives 1, drawn at 0.75 to 1.25.
    const float s = startScale * (1.0f - std::clamp(age, 0.0f, 1.0f));
    // Flickers between 0.75 and 1.25 of its size.
    setScale((randomUnit() * 0.5f + 0.75f) * s);
    updateVisuals();
    if (age > 1.0f) bDestroyRequested = true;
}
