/*
 * Makes all the sparks at once as its own children, so the base tick runs them and an empty child
 * list means the burst is over.
 */
#include "game/effects/SpriteBurstEmitter.h"

#include "engine/gfx/MathConstants.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/SpriteBurstParticle.h"

SpriteBurstEmitter::SpriteBurstEmitter(Skin* skin, int count, const Vector& at, float z, float direction,
                                       float spread, float speedFrom, float speedTo, float sizeFrom, float sizeTo,
                                       float rate) {
    for (int i = 0; i < count; ++i) {
        float angle = direction + (randomUnit() - 0.5f) * spread;
        // A partial fan keeps the sector about straight down free.
        if (spread < TWO_PI) {
            // With a partial fan, 260 degrees becomes 237.5 and 280 becomes 302.5, which opens a
            // gap of 45 degrees around 270.
            if (angle > THREE_HALF_PI)
                angle += EIGHTH_PI;
            else if (angle > PI)
                angle -= EIGHTH_PI;
        }
        // Small values favoured; faster, bigger sparks live up to twice as long.
        const float u = randomUnit();
        const float v = u * u;
        const float speed = speedFrom + (speedTo - speedFrom) * v;
        const float size = sizeFrom + (sizeTo - sizeFrom) * v;
        // This is a rate in lives per second: v = 0 keeps the full rate, v = 1 halves it and so
        // doubles the lifetime.
        const float life = rate - 0.5f * rate * v;
        appendChild(new SpriteBurstParticle(skin, at, z, angle, speed, size, life));
    }
}

void SpriteBurstEmitter::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    if (!firstChild) bDestroyRequested = true;
}
