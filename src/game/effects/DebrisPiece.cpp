#include "game/effects/DebrisPiece.h"

#include <algorithm>

#include "engine/gfx/MathConstants.h"
#include "game/effects/EffectFrames.h"
#include "game/effects/EffectMotion.h"
#include "game/effects/EffectRandom.h"

DebrisPiece::DebrisPiece(Texture* texture, bool bFade_, const Vector& start, float z, float angle, float speed,
                         float size_, double timeFactor_, double advance)
    : pTexture(texture), size(size_), bFade(bFade_), timeFactor(timeFactor_) {
    // The fade speed, the tumbling's start and its speed and direction.
    fadeRate = timeFactor * (1.0 + 0.5 * randomUnit());
    framePhase = randomUnit();
    const float sign = randomSign();
    frameRate = sign * (0.25f + 0.75f * randomUnit());

    // Size, then a fixed random tilt.
    setScale(size);
    updateVisuals();
    rotation.z = TWO_PI * randomUnit();
    updateVisuals();

    // The throw, with the head start already flown.
    flightPosition = effectThrow(start, z, angle, speed, advance, velocity);
    position = flightPosition;
    updateVisuals();
}

void DebrisPiece::tick(double time, double delta) {
    Renderable::tick(time, delta);
    const float h = static_cast<float>(timeFactor * delta);

    // Gravity, then the step.
    effectFallStep(flightPosition, velocity, h);

    // Full size until the faded age reaches 1.5, nothing from 2.
    float s = size;
    if (bFade) s *= std::clamp(static_cast<float>((timeInState * fadeRate - 2.0) * -2.0), 0.0f, 1.0f);

    // The tumbling runs in real time.
    framePhase = wrapEffectPhase(framePhase + frameRate * static_cast<float>(delta));
    const Vector at = flightPosition;
    const Vector sized(s, s, 1.0f);
    setTransform(cyclingEffectFrame(pTexture, framePhase), &at, nullptr, &sized, nullptr);

    // Shrunk away, or outside the view at the last render.
    if (s == 0.0f || !bVisible) bDestroyRequested = true;
    // The view test of the render that follows this tick, made now: a world
    // that ticks without drawing (its render never comes) ends its pieces
    // off the view as one that draws; a render overwrites the flag.
    calcVisibility();
}
