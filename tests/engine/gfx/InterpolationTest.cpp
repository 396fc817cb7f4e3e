/*
 * Checks the easing curves and the Bezier helper against known numbers. Most curve tests go
 * through one helper that interpolates from 0 to 1, so the result is the curve's factor itself and
 * can be compared with a table, at the middle and at the ends. Further tests cover progress
 * outside 0 to 1, NaN, unknown curve numbers and an output that is also an input. The Bezier tests
 * compare the function with formulas worked out in the test.
 */
#include "engine/gfx/Interpolation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const Vector ZERO{0.0f, 0.0f, 0.0f};
const Vector ONE{1.0f, 1.0f, 1.0f};

// With from = 0 and to = 1 every component of the result is the factor itself.
float factorThroughVector(int curve, float t) {
    // Start values outside the expected results, so a call that writes nothing is noticed.
    Vector out{-7.0f, -7.0f, -7.0f};
    interpolateVector(&out, ZERO, ONE, curve, t);
    EXPECT_EQ(out.x, out.y);
    EXPECT_EQ(out.x, out.z);
    return out.x;
}

}  // namespace

TEST(Interpolation, EveryCurveAtKnownFactors) {
    struct Case {
        int curve;
        float t;
        float factor;
        bool bExact;  // bit-exact, otherwise within 4 ulp
    };
    // Some of the factors by hand: curve 2 squares t, 0.25 * 0.25 = 0.0625, and curve 3 mirrors
    // it, 1 - 0.75 * 0.75 = 0.4375. At t = 0.25 the factors of curves 10 to 13 lie about 0.0398
    // apart, above 0.25, and those of 14 to 17 lie the same steps below it.
    const Case cases[] = {
        {0, 0.5f, 0.0f, true},
        {1, 0.25f, 0.25f, true},
        {2, 0.25f, 0.0625f, true},
        {3, 0.25f, 0.4375f, true},
        {4, 0.5f, 0.70710677f, true},
        {5, 0.5f, 0.2928931f, true},
        {6, 0.25f, 0.14644656f, true},
        {7, 0.5f, 1.0f, true},
        {8, 0.25f, 0.5f, true},
        {8, 0.75f, 0.5f, true},
        {9, 0.25f, 0.75f, true},
        {9, 0.5f, 1.0f, true},
        {10, 0.25f, 0.28978872f, true},
        {11, 0.25f, 0.32957747f, false},
        {12, 0.25f, 0.36936620f, false},
        {13, 0.25f, 0.40915495f, true},
        {14, 0.25f, 0.21021127f, false},
        {15, 0.25f, 0.17042253f, false},
        {16, 0.25f, 0.13063380f, false},
        {17, 0.25f, 0.09084506f, true},
        // Curves that end where they start.
        {7, 1.0f, 0.0f, false},
        {8, 1.0f, 0.0f, true},
        {9, 1.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "curve " << c.curve << " t " << c.t);
        const float viaVector = factorThroughVector(c.curve, c.t);
        // The scalar and the vector function have to agree to the last bit, also where the table
        // allows a tolerance.
        EXPECT_EQ(interpolationFactor(c.curve, c.t), viaVector);
        if (c.bExact) {
            EXPECT_EQ(viaVector, c.factor);
        } else if (c.factor == 0.0f) {
            // Near zero, 4 ulp is a vanishingly small distance, so a tiny rounding error such as
            // that of a sine at pi would fail; an absolute limit is used instead.
            EXPECT_NEAR(viaVector, 0.0f, 1e-6f);
        } else {
            EXPECT_FLOAT_EQ(viaVector, c.factor);
        }
    }
}

TEST(Interpolation, WobbleCurvesPassExactlyThroughTheMiddle) {
    for (int curve = 10; curve <= 17; ++curve) {
        SCOPED_TRACE(curve);
        // An exact comparison: at half way the wobble has to vanish completely, not just become
        // small.
        EXPECT_EQ(factorThroughVector(curve, 0.5f), 0.5f);
    }
}

TEST(Interpolation, AllButOutAndBackCurvesEndAtTarget) {
    // Starts at 1 because curve 0 stays at the start; 7 to 9 are skipped because they return to
    // it.
    for (int curve = 1; curve < INTERPOLATION_CURVE_COUNT; ++curve) {
        if (curve >= 7 && curve <= 9) {
            continue;
        }
        SCOPED_TRACE(curve);
        EXPECT_NEAR(factorThroughVector(curve, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(factorThroughVector(curve, 1.0f), 1.0f, 1e-6f);
    }
}

TEST(Interpolation, ProgressIsClampedAndCurveZeroHolds) {
    const Vector from{1.0f, 2.0f, 3.0f};
    const Vector to{5.0f, -2.0f, 3.0f};
    struct Case {
        int curve;
        float t;
        Vector expected;
    };
    // Curve 1 at 0.25 gives x = 1 + 4 * 0.25 = 2 and y = 2 - 4 * 0.25 = 1. Curve 0 stays at the
    // start even at full progress, where the other curves could be expected to have moved.
    const Case cases[] = {
        {1, -0.5f, from},
        {1, 1.5f, to},
        {1, 0.25f, {2.0f, 1.0f, 3.0f}},
        {2, 7.0f, to},
        {0, 0.0f, from},
        {0, 0.5f, from},
        {0, 1.0f, from},
        {0, 3.0f, from},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "curve " << c.curve << " t " << c.t);
        Vector out;
        interpolateVector(&out, from, to, c.curve, c.t);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(Interpolation, UnknownCurveLeavesOutputUntouched) {
    // 18 is the first number after the last curve, 17.
    for (int curve : {-1, 18, 1000}) {
        SCOPED_TRACE(curve);
        Vector out{9.0f, 8.0f, 7.0f};
        interpolateVector(&out, ZERO, ONE, curve, 0.5f);
        EXPECT_EQ(out, (Vector{9.0f, 8.0f, 7.0f}));
        EXPECT_FALSE(isInterpolationCurve(curve));
    }
}

TEST(Interpolation, NanProgressIsNotClamped) {
    Vector out;
    // Comparisons with NaN are false, so the limits don't catch it and it reaches the result.
    interpolateVector(&out, ZERO, ONE, 1, std::nanf(""));
    EXPECT_TRUE(std::isnan(out.x));
}

TEST(Interpolation, OutputMayBeAnInput) {
    Vector v{0.0f, 10.0f, 20.0f};
    // The output is also the start value, so writing a component must not spoil an input still to
    // be read. Half way between 20 and 0 gives z = 10.
    interpolateVector(&v, v, Vector{10.0f, 10.0f, 0.0f}, 1, 0.5f);
    EXPECT_EQ(v, (Vector{5.0f, 10.0f, 10.0f}));

    Vector start{0.0f, 0.0f, 0.0f};
    bezierPoint(&start, start, ZERO, Vector{4.0f, 0.0f, 0.0f}, ZERO, 0.5f);
    EXPECT_FLOAT_EQ(start.x, 2.0f);
}

TEST(Interpolation, BezierWithZeroTangentsEasesAlongTheLine) {
    const Vector start{-2.0f, 1.0f, 0.0f};
    const Vector end{6.0f, 5.0f, 0.0f};
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        SCOPED_TRACE(t);
        Vector out;
        bezierPoint(&out, start, ZERO, end, ZERO, t);
        // With zero tangents the inner control points fall onto the ends, which leaves this
        // factor. At t = 0.25 it is 0.1875 - 0.03125 = 0.15625, so x = -2 + 8 * 0.15625 = -0.75.
        const float f = 3.0f * t * t - 2.0f * t * t * t;
        EXPECT_NEAR(out.x, start.x + (end.x - start.x) * f, 1e-5f);
        EXPECT_NEAR(out.y, start.y + (end.y - start.y) * f, 1e-5f);
        EXPECT_EQ(out.z, 0.0f);
    }
}

TEST(Interpolation, BezierFollowsTangentsAndClampsProgress) {
    const Vector p0{0.0f, 0.0f, 0.0f};
    const Vector startTangent{3.0f, 0.0f, 0.0f};
    const Vector p3{3.0f, 3.0f, 0.0f};
    const Vector endTangent{0.0f, 3.0f, 0.0f};
    // The start tangent is added to its end point, the end tangent subtracted from its own.
    const Vector p1 = p0 + startTangent;  // control points (0,0) (3,0) (3,0) (3,3)
    const Vector p2 = p3 - endTangent;
    struct Case {
        float t;
        Vector expected;
    };
    // The cubic written out by its weights, as a second way to the same point. At t = 0.5 they are
    // 0.125, 0.375, 0.375 and 0.125, which gives x = 2.625 and y = 0.375.
    auto bernstein = [&](float t) {
        const float u = 1.0f - t;
        return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
    };
    const Case cases[] = {
        {-1.0f, p0}, {0.0f, p0}, {0.3f, bernstein(0.3f)}, {0.5f, bernstein(0.5f)}, {1.0f, p3}, {2.0f, p3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        Vector out;
        bezierPoint(&out, p0, startTangent, p3, endTangent, c.t);
        EXPECT_NEAR(out.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(out.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(out.z, c.expected.z, 1e-5f);
    }
}
