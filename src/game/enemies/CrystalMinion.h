#pragma once
// A crystal the cave boss thrusts into the play field: after its start
// delay it slides out along its own axis to its anchor, stays, withdraws
// one crystal length and removes itself. States 1 thrust, 2 hold,
// 3 retract, 4 gone.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/enemies/CrystalBase.h"

class Packet;

class CrystalMinion : public CrystalBase {
    OQA_DECLARE_CLASS();

public:
    enum { STATE_THRUST = 1, STATE_HOLD = 2, STATE_RETRACT = 3, STATE_GONE = 4 };

    // The width of "crystal:0".
    float thrustLength = 0.0f;
    Vector anchor;
    float thrustScale = 1.0f;
    float thrustAngle = 0.0f;
    double thrustTime = 0.0;
    double holdTime = 0.0;
    double retractTime = 0.0;

    // Not counted in the statistics; 1 point a stage and for the kill.
    CrystalMinion();
    ~CrystalMinion() override = default;

    // Sends the set-up to every peer and runs it here.
    void construct(uint32_t argb, const Vector& at, float angle, float newScale, double delay, double thrust,
                   double hold, double retract);
    using CrystalBase::local_construct;
    // The body, the values, the colour (0xAARRGGBB), state 1 after the
    // delay. A host's non-finite place, angle or scale, or time that is not
    // finite and non-negative, is malformed.
    virtual void local_construct(ReceivedPacket* from, uint32_t argb, Vector at, float angle, float newScale,
                                 double delay, double thrust, double hold, double retract);

    // Slides between the retracted point and the anchor by state.
    void tick(double time, double delta) override;
    // Hold: retract after holdTime; gone: the server removes it.
    void local_onStateChange(ReceivedPacket* from) override;
    // The stage's state, the state machine, anchor (x, y halves), angle and
    // scale (raw), colour, the three times (halves). Bad host values are malformed.
    void netSerializeState(Packet& packet) override;
    // Scale and turn.
    void netPostReplicate() override;

    // One crystal length behind the anchor along the axis.
    Vector retractedPoint() const;
};
