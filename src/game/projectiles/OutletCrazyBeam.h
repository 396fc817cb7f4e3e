#pragma once
// The crazy beam's muzzle: a swinging ribbon as wide at any power (the
// power sets its width factor instead), twice the usual flares, pink glints
// at a hit.
#include "game/projectiles/OutletContinuous.h"

class OutletCrazyBeam : public OutletContinuous {
    OQA_DECLARE_CLASS();

public:
    OutletCrazyBeam();
    ~OutletCrazyBeam() override = default;

    // The Bullet hit, then two glints of the kind's colour.
    void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) override;
    // Presenting peers: the ribbon is power wide.
    void netPostReplicate() override;
};
