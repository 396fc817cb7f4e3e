#include "game/effects/SparkParticle.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "game/effects/EffectRandom.h"

SparkParticle::SparkParticle(Skin* skin, bool bFade_, const Vector& start, float z, float angle, float speed,
                             float scale_, double timeFactor_, double advance)
    : size(scale_), bFade(bFade_), timeFactor(timeFactor_) {
    // Fade speed, then the spin's direction and speed.
    fadeRate = (randomUnit() * 0.5 + 1.0) * timeFactor;
    const float sign = randomSign();
    spin = (randomUnit() * 0.75f + 0.25f) * sign;

    // Picture, size and a random tilt.
    pSkin = skin;
    setScale(size);
    rotation.z = TWO_PI * randomUnit();

    // The throw, with the head start already flown.
    velocity = Vector(std::cos(angle) * speed, std::sin(angle) * speed, 0.0f);
    const float ahead = static_cast<float>(advance);
    flightPosition = Vector(start.x + velocity.x * ahead, start.y + velocity.y * ahead, z);
    position = flightPosition;
    updateVisuals();
}

void SparkParticle::tick(double time, double delta) {
    Renderable::tick(time, delta);
    const float h = static_cast<float>(delta * timeFactor);

    // Gravity of 256 units/s^2 of the spark's time, then the step.
    velocity.y -= 256.0f * h;
    flightPosition = Vector(flightPosition.x + velocity.x * h, flightPosition.y + velocity.y * h,
                            flightPosition.z + velocity.z * h);

    // Full size until the scaled age reaches 1, nothing from 1.5.
    float s = size;
    if (bFade) s *= static_cast<float>(std::clamp(3.0 - 2.0 * timeInState * fadeRate, 0.0, 1.0));

    const Vector at = flightPosition;
    const Vector turned(rotation.x, rotation.y, spin * static_cast<float>(time));
    const Vector sized(s, s, 1.0f);
    setTransform(nullptr, &at, &turned, &sized, nullptr);

    // Shrunk away, or outside the view at the last render.
    if (s == 0.0f || !bVisible) bDestroyRequested = true;
    // The view test of the render that follows this tick, made now: a world
    // that ticks without drawing (its render never comes) ends its pieces
    // off the view as one that draws; a render overwrites the flag.
    calcVisibility();
}
