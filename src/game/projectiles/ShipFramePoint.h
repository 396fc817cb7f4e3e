#pragma once
// A point of a ship's frame in the world: the guns fire from it and the
// outlets sit on it.
#include "engine/core/math/Vector.h"

// The position plus (x along the heading, y to its left) turned by the
// heading; z stays the position's.
inline Vector shipFramePoint(const Vector& position, float angle, float x, float y) {
    if (x == 0.0f && y == 0.0f) return position;
    const Vector offset = rotateZ(Vector(x, y, 0.0f), angle);
    return Vector(position.x + offset.x, position.y + offset.y, position.z);
}
