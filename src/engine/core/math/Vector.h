#pragma once
// Three packed floats; the game is flat, so z is carried along and usually 0.

struct Vector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector() = default;
    constexpr Vector(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}

    constexpr Vector operator+(const Vector& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector operator-(const Vector& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector operator-() const { return {-x, -y, -z}; }
    constexpr Vector operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector& operator+=(const Vector& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector& operator-=(const Vector& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vector&) const = default;
};

static_assert(sizeof(Vector) == 12, "Vector is three packed floats");

// Counter-clockwise about z when x points right and y up.
Vector rotateZ(Vector v, float angle);
// About x by angleX first, then about y by angleY.
Vector rotateYX(Vector v, float angleY, float angleX);
// Strictly inside: a point exactly at the radius is outside.
bool isWithinDistance(Vector a, Vector b, float radius);
Vector crossProduct(Vector a, Vector b);
Vector multiplyComponents(Vector a, Vector b);
// Unit length, or the zero vector for a zero vector.
Vector normalizeVector(Vector v);
