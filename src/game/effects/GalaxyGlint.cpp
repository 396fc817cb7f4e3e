/*
 * Animates a single glint from its own age, which grows by rate per second until it reaches 1 and
 * the glint asks for removal.
 */
#include "game/effects/GalaxyGlint.h"

#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "fx/ParticleThrow.h"
#include "game/effects/EffectRandom.h"

GalaxyGlint::GalaxyGlint(float x, float y, float z) {
    rate = 0.5f + 0.5f * randomUnit();
    const Vector at(x, y, z);
    // Zero width and height keep it unseen until the first tick sets a scale.
    const Vector none(0.0f, 0.0f, 1.0f);
    setTransform(findEffectSkin(L"glint:0"), &at, nullptr, &none, nullptr);
    bSkipVisibility = true;
    // A random byte with its top bit set.
    const uint32_t alpha = 128u + static_cast<uint32_t>(randomUnit() * 128.0f);
    color = (color & 0x00ffffffu) | (alpha << 24);
}

void GalaxyGlint::tick(double, double delta) {
    age += rate * static_cast<float>(delta);
    // The scale is 0 at birth, 1 at age 0.5 and back to 0 at age 1.
    setScale(std::sin(age * PI));
    rotation.z = 5.0f * age;
    updateVisuals();
    if (age >= 1.0f) bDestroyRequested = true;
}
