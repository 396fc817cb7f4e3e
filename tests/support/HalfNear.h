#pragma once
// A value that went through a half float: within a half float's step
// (11 bits of mantissa) of the sender's value.
#include <gtest/gtest.h>

#include <cmath>

inline void expectHalfNear(float joined, float server) {
    EXPECT_NEAR(joined, server, std::fabs(server) / 1024.0f + 1e-6f);
}
