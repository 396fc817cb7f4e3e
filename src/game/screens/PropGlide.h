#pragma once
// The glides of the story props: a value takes the curve and the speed of a
// move lasting the duration, then heads for its target from where it is.
#include "engine/core/math/Vector.h"
#include "fx/InterpolatedValue.h"
#include "fx/InterpolatedVector.h"

// A gliding value of a prop: linear, clamped, one unit of progress a second.
inline void initPropValue(InterpolatedValue& value, float start) {
    value.curve = 1;
    value.bClamp = true;
    value.speed = 1.0f;
    value.setValue(start);
}

inline void initPropVector(InterpolatedVector& value) {
    value.curve = 1;
    value.bClamp = true;
    value.speed = 1.0f;
    value.setValue(Vector());
}

// duration > 0; the speed is worked out in double and kept as a float.
inline void glideTo(InterpolatedValue& value, int curve, float target, double duration) {
    value.curve = curve;
    value.speed = static_cast<float>(1.0 / duration);
    value.setTarget(target);
}

inline void glideTo(InterpolatedVector& value, int curve, const Vector& target, double duration) {
    value.curve = curve;
    value.speed = static_cast<float>(1.0 / duration);
    value.setTarget(target);
}
