#pragma once
// Motion shared by the effect particles: the debris' fall under gravity and
// the swaying throw of bubbles and feathers.
#include "engine/core/math/Vector.h"

// The falling pieces' gravity, units per second squared of their own time.
constexpr float EFFECT_GRAVITY = 256.0f;

// A piece thrown flat from start, at depth z, along angle (radians) at
// speed: sets its velocity and returns where it stands after advance seconds
// of straight flight.
Vector effectThrow(const Vector& start, float z, float angle, float speed, double advance, Vector& velocity);
// h seconds of a fall: gravity on the velocity first, then the step.
void effectFallStep(Vector& position, Vector& velocity, float h);

// A swaying particle t seconds into its life.
struct EffectSway {
    // The throw from start to end, eased out over its first second.
    Vector thrown;
    // amplitude * cos(t * frequency + phase), widening from nothing at birth
    // to full at the end of the life; none for a life of 0.
    double sideways = 0.0;
};
EffectSway effectSwayAt(const Vector& start, const Vector& end, double t, double lifetime, double amplitude,
                        double frequency, double phase);
