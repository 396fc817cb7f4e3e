/*
 * Creates a whole burst of bubbles in the constructor and keeps them as children. Each bubble asks
 * for its own deletion when its life is over.
 */
#include "game/effects/AirBubbleEmitter.h"

#include "game/effects/AirBubble.h"
#include "game/effects/EffectRandom.h"

AirBubbleEmitter::AirBubbleEmitter(int32_t count, uint32_t colour, const Vector& at, float z, float speedFrom,
                                   float speedTo, float direction, float spread, double lifetimeFrom,
                                   double lifetimeTo, float sizeFrom, float sizeTo) {
    for (int32_t i = 0; i < count; ++i) {
        // The fan's draw comes first, then the speed it scales.
        const ConeDraw cone = coneSpread(direction, spread, 1.0f);
        // A drawn speed of 100 with a cone factor of 0.8 gives 80.
        const float speed = randomRange(speedFrom, speedTo) * cone.speed;
        const float lifetime = randomRange(static_cast<float>(lifetimeFrom), static_cast<float>(lifetimeTo));
        const float size = randomRange(sizeFrom, sizeTo);
        appendChild(new AirBubble(colour, at, z, speed, cone.angle, lifetime, size));
    }
}

void AirBubbleEmitter::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    // With a count of 0 or less there are no children, so this happens on the first tick.
    if (!firstChild) bDestroyRequested = true;
}
