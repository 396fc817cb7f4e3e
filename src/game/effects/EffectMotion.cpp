/*
 * Computes particle motion without keeping state: callers own the position and velocity, which a
 * throw sets up and each fall step then advances, while the sway is worked out afresh from the
 * particle's age.
 */
#include "game/effects/EffectMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Interpolation.h"

Vector effectThrow(const Vector& start, float z, float angle, float speed, double advance, Vector& velocity) {
    velocity = Vector(std::cos(angle) * speed, std::sin(angle) * speed, 0.0f);
    const float ahead = static_cast<float>(advance);
    return Vector(start.x + velocity.x * ahead, start.y + velocity.y * ahead, z);
}

void effectFallStep(Vector& position, Vector& velocity, float h) {
    // The new velocity drives the step: from rest, h of 0.1 gives -25.6 and a drop of 2.56.
    velocity.y -= EFFECT_GRAVITY * h;
    position = Vector(position.x + velocity.x * h, position.y + velocity.y * h, position.z + velocity.z * h);
}

EffectSway effectSwayAt(const Vector& start, const Vector& end, double t, double lifetime, double amplitude,
                        double frequency, double phase) {
    EffectSway at;
    // The eased throw takes one second.
    interpolateVector(&at.thrown, start, end, 3, static_cast<float>(t));
    // At 1 second of a 4 second life the swing has a quarter of its amplitude.
    const double grown = lifetime == 0.0 ? 0.0 : std::clamp(t / lifetime, 0.0, 1.0);
    at.sideways = amplitude * std::cos(t * frequency + phase) * grown;
    return at;
}
