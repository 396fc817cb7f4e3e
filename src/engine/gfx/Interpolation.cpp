/*
 * Turns a progress value t into a blend factor by curve number and mixes vectors with it.
 * interpolateVector limits t to 0..1, rejects unknown curves and then applies interpolationFactor,
 * which takes t unlimited, to each component. bezierPoint is built from six such blends on the
 * linear curve 1.
 */
#include "engine/gfx/Interpolation.h"

#include <cmath>

#include "engine/gfx/MathConstants.h"

namespace {

// Float value of 3pi/2; the other circle constants are shared.

// n / (8 * pi) for n = 1..4, pi being the shared float value.
constexpr double WOBBLE[4] = {0.03978873466575142, 0.07957746933150284, 0.11936620399725427,
                              0.15915493866300567};

// t plus a scaled sine, summed in double and rounded once.
float wobble(float t, float sine, double k) {
    return static_cast<float>(t + static_cast<double>(sine) * k);
}

float clampProgress(float t) {
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t > 1.0f) {
        return 1.0f;
    }
    return t;  // NaN passes unchanged
}

}  // namespace

float interpolationFactor(int curve, float t) {
    switch (curve) {
    case 0:
        return 0.0f;
    case 1:
        return t;
    case 2:
        return t * t;
    case 3: {
        const float u = 1.0f - t;
        return 1.0f - u * u;
    }
    case 4:
        return std::sin(t * HALF_PI);
    // Equals 1 - cos(t * pi / 2), a slow start: t = 0.5 gives about 0.293.
    case 5:
        return std::sin(t * HALF_PI + THREE_HALF_PI) + 1.0f;
    case 6: {
        const float sine = std::sin(t * PI + THREE_HALF_PI);
        return static_cast<float>(static_cast<double>(sine) * 0.5 + 0.5);
    }
    // Back at about 0 when t = 1, like curves 8 and 9, so a blend on these ends at from, not at
    // to.
    case 7:
        return std::sin(t * PI);
    case 8:
        return t < 0.5f ? 2.0f * t : 2.0f * (1.0f - t);
    case 9: {
        const float u = t < 0.5f ? 2.0f * t : 2.0f * (1.0f - t);
        const float v = 1.0f - u;
        return 1.0f - v * v;
    }
    // The slope is 1 + n/4 * cos(2 * pi * t), so even n = 4 never runs backwards; curve 13 gives
    // about 0.409 at t = 0.25.
    case 10:
    case 11:
    case 12:
    case 13:
        return wobble(t, std::sin(t * TWO_PI), WOBBLE[curve - 10]);
    // The added half turn flips the sine, slowing both ends: curve 17 gives about 0.091 at t =
    // 0.25.
    case 14:
    case 15:
    case 16:
    case 17:
        return wobble(t, std::sin(t * TWO_PI + PI), WOBBLE[curve - 14]);
    default:
        return 0.0f;
    }
}

void interpolateVector(Vector* pOut, Vector from, Vector to, int curve, float t) {
    t = clampProgress(t);
    if (!isInterpolationCurve(curve)) {
        return;
    }
    // Copying avoids (to - from) * 0, which is NaN when the difference is infinite.
    if (curve == 0) {
        *pOut = from;
        return;
    }
    const float f = interpolationFactor(curve, t);
    pOut->x = from.x + (to.x - from.x) * f;
    pOut->y = from.y + (to.y - from.y) * f;
    pOut->z = from.z + (to.z - from.z) * f;
}

void bezierPoint(Vector* pOut, Vector start, Vector startTangent, Vector end, Vector endTangent, float t) {
    // de Casteljau: three lerps, then two, then one.
    const Vector p1 = start + startTangent;
    const Vector p2 = end - endTangent;
    Vector a, b, c, d, e;
    interpolateVector(&a, start, p1, 1, t);
    interpolateVector(&b, p1, p2, 1, t);
    interpolateVector(&c, p2, end, 1, t);
    interpolateVector(&d, a, b, 1, t);
    interpolateVector(&e, b, c, 1, t);
    interpolateVector(pOut, d, e, 1, t);
}
