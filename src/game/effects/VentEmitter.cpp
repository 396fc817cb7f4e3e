/*
 * Creates all its puffs at once as children, each with a random angle and speed drawn from the
 * cone, then waits until no child is left and asks for its own destruction.
 */
#include "game/effects/VentEmitter.h"

#include "game/effects/EffectRandom.h"
#include "game/effects/VentParticle.h"

VentEmitter::VentEmitter(int32_t count, uint32_t colour, const Vector& at, float z, float speedFrom, float speedTo,
                         float direction, float spread, double rate) {
    for (int32_t i = 0; i < count; ++i) {
        const ConeDraw cone = coneSpread(direction, spread, 1.0f);
        const float speed = randomRange(speedFrom, speedTo) * cone.speed;
        appendChild(new VentParticle(colour, at, z, speed, cone.angle, rate));
    }
}

void VentEmitter::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    // With a count of zero no child is ever made, so the first tick already ends the emitter.
    if (!firstChild) bDestroyRequested = true;
}
