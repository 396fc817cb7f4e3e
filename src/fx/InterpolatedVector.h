#pragma once
// A vector that moves from a start to a target along an interpolation curve
// as its owner ticks it.
#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class InterpolatedVector : public OqaBase {
public:
    Vector value;
    // Progress per second.
    float speed = 0.0f;
    int curve = 0;
    // Only the curve parameter is limited to 0..1; progress keeps growing.
    bool bClamp = false;
    Vector from;
    Vector to;
    float progress = 0.0f;

    InterpolatedVector(int curve, bool bClamp, float speed);
    ~InterpolatedVector() override = default;

    // value = from = to = v, progress 0.
    void setValue(const Vector& v);
    // A new move from the current value at the same speed.
    void setTarget(const Vector& v);
    // Changes the target of the running move only.
    void moveTarget(const Vector& v);

    void tick(double time, double delta) override;
    // The child list, from and to as two half floats each (z becomes 0 on
    // both sides), then progress. Speed and curve do not travel.
    void serialize(Packet& packet);
    void netSerializeState(Packet& packet) override { serialize(packet); }
    // Fatal: these objects never travel through the property path.
    void addPropertiesTo(PropertyContainer* container) override;
};
