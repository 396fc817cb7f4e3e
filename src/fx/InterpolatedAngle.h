#pragma once
// A passive pair of angles evaluated at a progress the owner supplies; the
// pair is kept so that the turn between them takes the shorter way.
#include "engine/core/object/OqaBase.h"

class InterpolatedAngle : public OqaBase {
public:
    int curve = 0;
    // getValue limits its parameter to 0..1.
    bool bClamp = false;
    // Radians.
    float from = 0.0f;
    float to = 0.0f;

    InterpolatedAngle(int curve, bool bClamp);
    ~InterpolatedAngle() override = default;

    // bAbsolute: both wrapped into 0..2pi, then a turned by a whole turn when
    // the way from a to b is longer than pi. Otherwise a continues from the
    // old from and b from the old to, each within pi of it.
    void setRange(bool bAbsolute, float a, float b);
    // The curve between from and to at t, wrapped into 0..2pi.
    float getValue(float t) const;

    // The child list, then from and to as half floats.
    void serialize(Packet& packet);
    void netSerializeState(Packet& packet) override { serialize(packet); }
    // Fatal: these objects never travel through the property path.
    void addPropertiesTo(PropertyContainer* container) override;
};
