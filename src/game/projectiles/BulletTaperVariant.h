#pragma once
// A tapered beam that turns from a start angle to an end angle over its
// life, the shorter way, easing in and out.
#include "fx/InterpolatedValue.h"
#include "game/projectiles/TimedBeamSweep.h"
#include "game/projectiles/BulletTaper.h"

class BulletTaperVariant : public BulletTaper {
    OQA_DECLARE_CLASS();

public:
    // Still until constructed.
    InterpolatedValue sweep{TIMED_BEAM_SWEEP_CURVE, true, true, 0.0f};

    BulletTaperVariant();
    ~BulletTaperVariant() override = default;

    // The sweep turns the beam, then the beam's tick.
    void tick(double time, double delta) override;
    // The beam's state, then the sweep's. A peer's non-finite sweep is malformed.
    void netSerializeState(Packet& packet) override;

    using BulletTaper::construct;
    using BulletTaper::local_construct;
    // Sender of the sweeping local_construct on every peer; z does not travel.
    void construct(OqaBase* newAnchor, const Vector& where, float z, float startAngle, float endAngle,
                   float newAperture, double rate, double fraction);
    // The beam's construct at the start angle; the sweep then reaches the end
    // angle as the life ends.
    virtual void local_construct(ReceivedPacket* from, OqaBase* newAnchor, Vector where, float startAngle,
                                 float endAngle, float newAperture, double rate, double fraction);
};
