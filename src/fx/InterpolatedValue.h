#pragma once
// A number that moves from a start to a target along one of the eighteen
// interpolation curves as its owner ticks it. In angle mode the value stays
// in radians and moves take the shorter way round.
#include "engine/core/object/OqaBase.h"

class InterpolatedValue : public OqaBase {
public:
    float value = 0.0f;
    // Progress per second.
    float speed = 0.0f;
    int curve = 0;
    // progress is held within 0..1.
    bool bClamp = false;
    // value is an angle in radians, wrapped into 0..2pi where a step says so.
    bool bAngle = false;
    float from = 0.0f;
    float to = 0.0f;
    // The curve parameter t.
    float progress = 0.0f;

    InterpolatedValue(int curve, bool bClamp, bool bAngle, float speed);
    ~InterpolatedValue() override = default;

    // a + (b - a) * f(t) of the curve, t as it is; an unknown curve is fatal.
    static float interpolate(int curve, float a, float b, float t);
    // The same with t limited to 0..1.
    static float interpolateClamped(int curve, float a, float b, float t);
    // x modulo 2pi, in 0..2pi.
    static float wrapAngle(float x);

    // value = from = to = x (wrapped in angle mode), progress 0.
    void setValue(float x);
    // A new move from the current value; a speed above 0 replaces speed.
    void setTarget(float x, float newSpeed = 0.0f);
    // Changes the target of the running move only.
    void moveTarget(float x);

    void tick(double time, double delta) override;
    // The child list, then speed, from, to and progress as half floats.
    void serialize(Packet& packet);
    // serialize, then the curve. A curve number outside the eighteen marks
    // a read packet malformed and is not taken.
    virtual void serializeWithCurve(Packet& packet);
    void netSerializeState(Packet& packet) override { serialize(packet); }
    // Fatal: these objects never travel through the property path.
    void addPropertiesTo(PropertyContainer* container) override;
};
