#pragma once
// The plasma beam's muzzle: a swinging arc as thick as the power, tinted
// flares and glints.
#include "game/projectiles/OutletContinuous.h"

class OutletPlasma : public OutletContinuous {
    OQA_DECLARE_CLASS();

public:
    OutletPlasma();
    ~OutletPlasma() override = default;

    // The Bullet hit, then two glints of the kind's colour.
    void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) override;
};
