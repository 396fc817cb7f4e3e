#include "game/effects/CrystalDebrisPiece.h"

#include <algorithm>

#include "engine/gfx/MathConstants.h"
#include "game/effects/EffectMotion.h"
#include "game/effects/EffectRandom.h"

CrystalDebrisPiece::CrystalDebrisPiece(Skin* skin, bool bFade_, uint32_t colour, const Vector& start, float z,
                                       float angle, float speed, float size_, double timeFactor_, double advance)
    : size(size_), bFade(bFade_), timeFactor(timeFactor_) {
    spin = TWO_PI * randomUnit() - PI;
    pSkin = skin;
    color = colour;
    setScale(size);

    // The throw, with the head start already flown.
    flightPosition = effectThrow(start, z, angle, speed, advance, velocity);
    position = flightPosition;
    updateVisuals();
}

void CrystalDebrisPiece::tick(double time, double delta) {
    Renderable::tick(time, delta);
    const float h = static_cast<float>(timeFactor * delta);

    // Gravity, then the step.
    effectFallStep(flightPosition, velocity, h);

    // Shrinks over 1 / timeFactor seconds when fading.
    float s = size;
    if (bFade) {
        const float k = std::clamp(static_cast<float>(timeFactor * timeInState), 0.0f, 1.0f);
        s *= 1.0f - k * k;
    }
    const Vector at = flightPosition;
    const Vector turned(rotation.x, rotation.y, rotation.z + spin * static_cast<float>(delta));
    const Vector sized(s, s, 1.0f);
    setTransform(nullptr, &at, &turned, &sized, nullptr);

    // Shrunk away, or outside the view at the last render.
    if (s == 0.0f || !bVisible) bDestroyRequested = true;
    // The view test of the render that follows this tick, made now: a world
    // that ticks without drawing (its render never comes) ends its pieces
    // off the view as one that draws; a render overwrites the flag.
    calcVisibility();
}
