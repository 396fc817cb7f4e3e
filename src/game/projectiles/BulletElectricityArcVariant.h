#pragma once
// An electric arc that turns from a start angle to an end angle over its
// life, the shorter way, easing in and out.
#include "fx/InterpolatedValue.h"
#include "game/projectiles/TimedBeamSweep.h"
#include "game/projectiles/BulletElectricityArc.h"

class BulletElectricityArcVariant : public BulletElectricityArc {
    OQA_DECLARE_CLASS();

public:
    // Still until constructed.
    InterpolatedValue sweep{TIMED_BEAM_SWEEP_CURVE, true, true, 0.0f};

    BulletElectricityArcVariant();
    ~BulletElectricityArcVariant() override = default;

    // The sweep turns the arc, then the arc's tick.
    void tick(double time, double delta) override;
    // The arc's state, then the sweep's. A peer's non-finite sweep is malformed.
    void netSerializeState(Packet& packet) override;

    using BulletElectricityArc::construct;
    using BulletElectricityArc::local_construct;
    // Sender of the sweeping local_construct on every peer; z does not travel.
    void construct(OqaBase* newAnchor, const Vector& where, float z, float startAngle, float endAngle, double rate,
                   double fraction);
    // The arc's construct at the start angle; the sweep then reaches the end
    // angle as the life ends.
    virtual void local_construct(ReceivedPacket* from, OqaBase* newAnchor, Vector where, float startAngle,
                                 float endAngle, double rate, double fraction);
};
