#pragma once
// The lightning's muzzle: a jittering arc as thick as the power, white
// flares and glints.
#include "game/projectiles/OutletContinuous.h"

class OutletLightning : public OutletContinuous {
    OQA_DECLARE_CLASS();

public:
    OutletLightning();
    ~OutletLightning() override = default;

    // The Bullet hit, then two glints of the kind's colour.
    void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) override;
};
