#pragma once
// Random values of the display-only effects, all drawn from the program-wide
// generator: never from NetRandom, so effects use nothing the peers share.
#include "engine/core/math/Vector.h"

// A float in [0, 1).
float randomUnit();
// a + (b - a) * randomUnit(): the ends in the order they are given.
float randomRange(float a, float b);
// +1 when bit 16 of the generator's new state is set, else -1.
float randomSign();

// A direction within a fan: the angle and the speed to throw at.
struct ConeDraw {
    float angle;
    float speed;
};
// One draw u: s = 2u - 1, angle = direction + s * spread / 2; a fan narrower
// than a full circle throws its edges slower (speed * cos(s * pi / 2)).
ConeDraw coneSpread(float direction, float spread, float speed);
