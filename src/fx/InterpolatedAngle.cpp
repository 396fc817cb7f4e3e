/*
 * Shifts the two angles by whole turns when they are stored, so that a plain blend in getValue
 * runs the intended way; only the result is wrapped. The curve maths is shared with
 * InterpolatedValue.
 */
#include "fx/InterpolatedAngle.h"

#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "fx/InterpolatedValue.h"

namespace {

// x shifted by whole turns until it lies within pi of reference.
float nearTo(float x, float reference) {
    // Whole turns can't bring NaN or infinity near anything, so x is returned as it is.
    if (!std::isfinite(x) || !std::isfinite(reference)) return x;
    // ceil gives the fewest turns that suffice: x = 10 near 0 gives ceil(6.86 / 6.28) = 2, so the
    // result is -2.57.
    if (x - reference > PI) return x - TWO_PI * std::ceil((x - reference - PI) / TWO_PI);
    if (reference - x > PI) return x + TWO_PI * std::ceil((reference - x - PI) / TWO_PI);
    return x;
}
}  // namespace

InterpolatedAngle::InterpolatedAngle(int curve_, bool bClamp_) : curve(curve_), bClamp(bClamp_) {}

void InterpolatedAngle::setRange(bool bAbsolute, float a, float b) {
    if (bAbsolute) {
        a = InterpolatedValue::wrapAngle(a);
        b = InterpolatedValue::wrapAngle(b);
        // For a = 0.1 and b = 6.2 the way is 6.1, so a becomes 6.38 and the turn is only 0.18,
        // backwards.
        if (b - a > PI) {
            a += TWO_PI;
        } else if (a - b > PI) {
            a -= TWO_PI;
        }
    } else {
        a = nearTo(a, from);
        b = nearTo(b, to);
    }
    from = a;
    to = b;
}

float InterpolatedAngle::getValue(float t) const {
    const float v = bClamp ? InterpolatedValue::interpolateClamped(curve, from, to, t)
                           : InterpolatedValue::interpolate(curve, from, to, t);
    return InterpolatedValue::wrapAngle(v);
}

void InterpolatedAngle::serialize(Packet& packet) {
    OqaBase::netSerializeState(packet);
    packet.doHalf(&from);
    packet.doHalf(&to);
}

void InterpolatedAngle::addPropertiesTo(PropertyContainer* container) {
    OqaBase::addPropertiesTo(container);
    OQA_FATAL(L"Unimplemented.");
}
