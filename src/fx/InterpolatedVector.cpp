/*
 * Blends x, y and z separately between two end points, all three driven by one shared progress.
 * Apart from setValue, the setters leave value alone until the next tick recomputes it. The end
 * points and progress are enough to rebuild value, so serialize leaves it out.
 */
#include "fx/InterpolatedVector.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "fx/InterpolatedValue.h"

InterpolatedVector::InterpolatedVector(int curve_, bool bClamp_, float speed_)
    : speed(speed_), curve(curve_), bClamp(bClamp_) {}

void InterpolatedVector::setValue(const Vector& v) {
    value = from = to = v;
    progress = 0.0f;
}

void InterpolatedVector::setTarget(const Vector& v) {
    // Starting from value instead of the old end point keeps the motion continuous when a move is
    // redirected halfway.
    from = value;
    to = v;
    progress = 0.0f;
}

void InterpolatedVector::moveTarget(const Vector& v) { to = v; }

void InterpolatedVector::tick(double, double delta) {
    // With speed 2 and delta 0.25 this adds 0.5, so a full move takes half a second.
    progress = static_cast<float>(double(progress) + double(speed) * delta);
    float (*blend)(int, float, float, float) =
        bClamp ? &InterpolatedValue::interpolateClamped : &InterpolatedValue::interpolate;
    value.x = blend(curve, from.x, to.x, progress);
    value.y = blend(curve, from.y, to.y, progress);
    value.z = blend(curve, from.z, to.z, progress);
}

void InterpolatedVector::serialize(Packet& packet) {
    OqaBase::netSerializeState(packet);
    packet.doHalfVector2(&from.x);
    packet.doHalfVector2(&to.x);
    packet.doHalf(&progress);
}

void InterpolatedVector::addPropertiesTo(PropertyContainer* container) {
    OqaBase::addPropertiesTo(container);
    OQA_FATAL(L"Unimplemented.");
}
