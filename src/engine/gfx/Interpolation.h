#pragma once
// The eighteen interpolation curves (numbers 0 to 17), shared by vectors and
// single numbers so that a stored curve number means the same shape for both.
#include "engine/core/math/Vector.h"

constexpr int INTERPOLATION_CURVE_COUNT = 18;

constexpr bool isInterpolationCurve(int curve) {
    return curve >= 0 && curve < INTERPOLATION_CURVE_COUNT;
}

// Factor f(t) of a curve, t taken as it is; 0 for an unknown curve number.
float interpolationFactor(int curve, float t);

// *pOut = from + (to - from) * f(t) with t limited to 0..1. An unknown curve
// leaves *pOut as it was. pOut may point at an input.
void interpolateVector(Vector* pOut, Vector from, Vector to, int curve, float t);

// Cubic Bezier through start and end with control points start + startTangent
// and end - endTangent, t limited to 0..1. pOut may point at an input.
void bezierPoint(Vector* pOut, Vector start, Vector startTangent, Vector end, Vector endTangent, float t);
