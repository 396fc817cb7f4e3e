#pragma once
// Vectors compared component by component within a tolerance.
#include <gtest/gtest.h>

#include "engine/core/math/Vector.h"

inline void expectNear(const Vector& actual, const Vector& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
