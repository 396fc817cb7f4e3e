/*
 * Checks the vector helpers against results worked out by hand: rotations, the distance test,
 * products and normalizing. Rotations are compared with a tolerance because sines and cosines are
 * rounded, while the products use inputs whose results are exact in float and are compared for
 * equality.
 */
#include "engine/core/math/Vector.h"

#include <gtest/gtest.h>

#include "engine/gfx/MathConstants.h"

namespace {

// The default tolerance leaves room for a few rounding steps near 1. A float cannot hold a quarter
// turn exactly, so its cosine comes out tiny and not zero.
void expectNearTight(const Vector& actual, const Vector& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(Vector, RotateZTurnsCounterClockwise) {
    struct Case {
        Vector v;
        float angle;
        Vector expected;
    };
    // A positive quarter turn takes +x to +y and +y to -x, while z passes through, as the 5 shows.
    // Twice HALF_PI is a half turn and negates x and y.
    const Case cases[] = {
        {{1, 0, 5}, HALF_PI, {0, 1, 5}},
        {{0, 1, 0}, HALF_PI, {-1, 0, 0}},
        {{1, 0, 0}, -HALF_PI, {0, -1, 0}},
        {{2, 3, -1}, 0.0f, {2, 3, -1}},
        {{1, 1, 0}, 2.0f * HALF_PI, {-1, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        expectNearTight(rotateZ(c.v, c.angle), c.expected);
    }
}

TEST(Vector, RotateYXTurnsAboutXFirst) {
    struct Case {
        const char* name;
        Vector v;
        float angleY;
        float angleX;
        Vector expected;
    };
    const Case cases[] = {
        {"forward stays", {0, 0, -1}, 0, 0, {0, 0, -1}},
        {"yaw only", {0, 0, -1}, HALF_PI, 0, {-1, 0, 0}},
        {"pitch only", {0, 0, -1}, 0, HALF_PI, {0, 1, 0}},
        // About x first takes y to z, then about y takes z to x; the other
        // order would give (0, 0, 1).
        {"order", {0, 1, 0}, HALF_PI, HALF_PI, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNearTight(rotateYX(c.v, c.angleY, c.angleX), c.expected);
    }
}

TEST(Vector, IsWithinDistanceIsStrictAndThreeDimensional) {
    struct Case {
        Vector a;
        Vector b;
        float radius;
        bool expected;
    };
    // A distance equal to the radius is outside: sqrt(9 + 16) = 5 is not less than 5. A radius of
    // 0 therefore holds nothing, not even the same point.
    const Case cases[] = {
        {{0, 0, 0}, {3, 4, 0}, 5.0f, false},  // exactly on the circle
        {{0, 0, 0}, {3, 4, 0}, 5.001f, true},
        {{1, 1, 0}, {1, 1, 0}, 0.0f, false},
        {{1, 1, 0}, {1, 1, 0}, 0.1f, true},
        {{0, 0, 0}, {0, 0, 2}, 1.5f, false},  // z counts
        {{-2, 0, 0}, {0, 0, 0}, 3.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius);
        EXPECT_EQ(isWithinDistance(c.a, c.b, c.radius), c.expected);
    }
}

TEST(Vector, CrossAndComponentProducts) {
    const Vector x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    EXPECT_EQ(crossProduct(x, y), z);
    EXPECT_EQ(crossProduct(y, z), x);
    EXPECT_EQ(crossProduct(z, x), y);
    EXPECT_EQ(crossProduct(y, x), -z);
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3.
    EXPECT_EQ(crossProduct(Vector{1, 2, 3}, Vector{4, 5, 6}), (Vector{-3, 6, -3}));
    EXPECT_EQ(multiplyComponents(Vector{1, 2, 3}, Vector{4, -5, 0.5f}), (Vector{4, -10, 1.5f}));
}

TEST(Vector, NormalizeGivesUnitLengthOrZero) {
    struct Case {
        Vector v;
        Vector expected;
    };
    // 1e-30 squared is 1e-60, far below the smallest positive float of about 1.4e-45. Such a
    // vector is treated like the zero vector and stays clear of a division by zero.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{0, 0, -2}, {0, 0, -1}},
        {{1e-30f, 0, 0}, {0, 0, 0}},  // the squared length underflows to zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << "," << c.v.y << "," << c.v.z);
        const Vector n = normalizeVector(c.v);
        EXPECT_FLOAT_EQ(n.x, c.expected.x);
        EXPECT_FLOAT_EQ(n.y, c.expected.y);
        EXPECT_FLOAT_EQ(n.z, c.expected.z);
    }
}
