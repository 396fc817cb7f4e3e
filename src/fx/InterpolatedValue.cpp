/*
 * Maps a progress through a curve to a value between from and to. setValue and setTarget restart
 * the progress at 0, moveTarget lets it run on, and tick advances it and recomputes value. In
 * angle mode targets are stored shifted by whole turns, so from and to may lie outside 0..2pi
 * during a move. The static functions keep no state and also serve InterpolatedAngle.
 */
#include "fx/InterpolatedValue.h"

#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/Interpolation.h"
#include "engine/gfx/MathConstants.h"

InterpolatedValue::InterpolatedValue(int curve_, bool bClamp_, bool bAngle_, float speed_)
    : speed(speed_), curve(curve_), bClamp(bClamp_), bAngle(bAngle_) {}

float InterpolatedValue::interpolate(int curve, float a, float b, float t) {
    if (!isInterpolationCurve(curve)) OQA_FATAL(L"Unknown InterpolatedValue type (%d)", curve);
    // Curve 0 holds the start: neither b nor t has an effect.
    if (curve == 0) return a;
    const float f = interpolationFactor(curve, t);
    // The smooth start and stop and the wobbles blend in double.
    if (curve == 6 || curve >= 10) return static_cast<float>(double(a) + (double(b) - double(a)) * double(f));
    return a + (b - a) * f;
}

float InterpolatedValue::interpolateClamped(int curve, float a, float b, float t) {
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    return interpolate(curve, a, b, t);
}

float InterpolatedValue::wrapAngle(float x) {
    x = std::fmod(x, TWO_PI);
    // fmod keeps the sign of x, so -1 stays -1 and needs a turn added to become 5.28.
    if (x < 0.0f) x += TWO_PI;
    return x;
}

void InterpolatedValue::setValue(float x) {
    if (bAngle) x = wrapAngle(x);
    value = from = to = x;
    progress = 0.0f;
}

void InterpolatedValue::setTarget(float x, float newSpeed) {
    if (newSpeed > 0.0f) speed = newSpeed;
    // Starts from the present value, not the old target, so a move can be redirected halfway.
    from = value;
    if (bAngle) {
        x = wrapAngle(x);
        // With from = 0.5 and x = 6.0 the way would be 5.5, so x becomes -0.28 and the value turns
        // back by 0.78 instead.
        if (x - from > PI) {
            x -= TWO_PI;
        } else if (from - x > PI) {
            x += TWO_PI;
        }
    }
    to = x;
    progress = 0.0f;
}

void InterpolatedValue::moveTarget(float x) {
    // Compared with the old target, not with from, so a small change stays small across the wrap:
    // to = 6.2 and x = 0.1 give 6.38. Infinite or NaN values skip the shift, which would otherwise
    // turn an infinite x into NaN.
    if (bAngle && std::isfinite(x) && std::isfinite(to)) {
        // Whole turns until x lies within pi of the old target.
        if (x - to > PI) {
            x -= TWO_PI * std::ceil((x - to - PI) / TWO_PI);
        } else if (to - x > PI) {
            x += TWO_PI * std::ceil((to - x - PI) / TWO_PI);
        }
    }
    to = x;
}

void InterpolatedValue::tick(double, double delta) {
    progress = static_cast<float>(double(progress) + double(speed) * delta);
    // Undoes the shift once the move is over: a target stored as -0.28 becomes 6.0. This must come
    // before the interpolation below for value to use it in the same tick.
    if (bAngle && progress >= 1.0f) to = wrapAngle(to);
    if (bClamp) {
        if (progress < 0.0f) progress = 0.0f;
        if (progress > 1.0f) progress = 1.0f;
    }
    value = interpolate(curve, from, to, progress);
}

void InterpolatedValue::serialize(Packet& packet) {
    OqaBase::netSerializeState(packet);
    packet.doHalf(&speed);
    packet.doHalf(&from);
    packet.doHalf(&to);
    packet.doHalf(&progress);
}

void InterpolatedValue::serializeWithCurve(Packet& packet) {
    serialize(packet);
    // Read into a local, so that a bad number from a packet can't reach curve, where the next
    // interpolate would be fatal.
    int32_t c = curve;
    packet.doInt(&c);
    if (packet.bWriting) return;
    if (!isInterpolationCurve(c)) {
        packet.setError(L"unknown interpolation curve");
        return;
    }
    if (!packet.hasError()) curve = c;
}

void InterpolatedValue::addPropertiesTo(PropertyContainer* container) {
    OqaBase::addPropertiesTo(container);
    OQA_FATAL(L"Unimplemented.");
}
