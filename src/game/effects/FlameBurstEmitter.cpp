/*
 * Creates its whole burst of flame particles in the constructor, each with its own random angle,
 * speed, rate and size, and afterwards only ticks them. It exists to hold them as children and
 * ends when the last one has gone.
 */
#include "game/effects/FlameBurstEmitter.h"

#include "fx/ParticleThrow.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/FlameBurstParticle.h"

FlameBurstEmitter::FlameBurstEmitter(int32_t count, const Vector& at, float z, float speedFrom, float speedTo,
                                     float direction, float spread, double rateFrom, double rateTo, float sizeFrom,
                                     float sizeTo) {
    Texture* flames = findEffectTexture(L"explosion");
    for (int32_t i = 0; i < count; ++i) {
        // Spread is the full opening angle, half to each side: a spread of PI covers PI/2 either
        // way from the direction.
        const float angle = direction + (2.0f * randomUnit() - 1.0f) * spread * 0.5f;
        const float speed = randomRange(speedFrom, speedTo);
        const double rate = rateFrom + (rateTo - rateFrom) * randomUnit();
        const float size = randomRange(sizeFrom, sizeTo);
        appendChild(new FlameBurstParticle(flames, at, z, speed, angle, rate, size));
    }
}

void FlameBurstEmitter::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    // A count of 0 or less adds no children, so the emitter ends on its first tick.
    if (!firstChild) bDestroyRequested = true;
}
