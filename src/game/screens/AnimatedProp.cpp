/*
 * Drives a picture's transform from four animated values: position, angle, swing and scale. The
 * set methods assign a value directly, while the To methods start a glide along a curve. Each tick
 * advances all four before composing the transform, so the picture shows this frame's values.
 */
#include "game/screens/AnimatedProp.h"

#include "game/screens/PropGlide.h"

AnimatedProp::AnimatedProp() {
    initPropVector(animPosition);
    initPropValue(animAngle, 0.0f);
    initPropValue(animSwing, 0.0f);
    initPropValue(animScale, 1.0f);
}

void AnimatedProp::setPosition(float x, float y, float z) { animPosition.setValue(Vector(x, y, z)); }

void AnimatedProp::moveTo(int curve, float x, float y, float z, double duration) {
    glideTo(animPosition, curve, Vector(x, y, z), duration);
}

void AnimatedProp::setAngle(float angle) { animAngle.setValue(angle); }

void AnimatedProp::rotateTo(int curve, float angle, double duration) { glideTo(animAngle, curve, angle, duration); }

void AnimatedProp::setSwing(float angle) { animSwing.setValue(angle); }

void AnimatedProp::swingTo(int curve, float angle, double duration) { glideTo(animSwing, curve, angle, duration); }

void AnimatedProp::setScale(float factor) { animScale.setValue(factor); }

void AnimatedProp::scaleTo(int curve, float factor, double duration) { glideTo(animScale, curve, factor, duration); }

void AnimatedProp::tick(double time, double delta) {
    // The glides.
    animPosition.tick(time, delta);
    animAngle.tick(time, delta);
    animSwing.tick(time, delta);
    animScale.tick(time, delta);

    // The picture follows them.
    const float s = animScale.value;
    // Swing is added to the angle, so both can glide independently: 1.0 and -0.2 give 0.8.
    const Vector turn(0.0f, 0.0f, animAngle.value + animSwing.value);
    // The factor multiplies the base scale, so 1 leaves it unchanged.
    const Vector size(baseScale.x * s, baseScale.y * s, 1.0f);
    setTransform(nullptr, &animPosition.value, &turn, &size, nullptr);

    // State and children.
    OqaBase::tick(time, delta);
}
