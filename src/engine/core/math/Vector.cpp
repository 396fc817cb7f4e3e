/*
 * Plain float geometry on vectors passed and returned by value, with angles in radians.
 */
#include "engine/core/math/Vector.h"

#include <cmath>

Vector rotateZ(Vector v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

// The order matters: with both angles a quarter turn, (0, 1, 0) first becomes (0, 0, 1) and then
// (1, 0, 0), up to rounding.
Vector rotateYX(Vector v, float angleY, float angleX) {
    const float cx = std::cos(angleX);
    const float sx = std::sin(angleX);
    const float y1 = cx * v.y - sx * v.z;
    const float z1 = sx * v.y + cx * v.z;

    const float cy = std::cos(angleY);
    const float sy = std::sin(angleY);
    return {cy * v.x + sy * z1, y1, -sy * v.x + cy * z1};
}

bool isWithinDistance(Vector a, Vector b, float radius) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    // Comparing squares saves the root. With radius 0 even two equal points are not within
    // distance.
    return radius * radius > dx * dx + dy * dy + dz * dz;
}

Vector crossProduct(Vector a, Vector b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector multiplyComponents(Vector a, Vector b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

Vector normalizeVector(Vector v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Dividing by this length would turn the components into NaN.
    if (length == 0.0f) {
        return {};
    }
    const float inverse = 1.0f / length;
    return {v.x * inverse, v.y * inverse, v.z * inverse};
}
