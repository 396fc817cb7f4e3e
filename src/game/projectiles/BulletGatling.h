#pragma once
// The gatling gun's fast bullet, damage-type bit 2, a flat streak shown
// whole from the first frame; with high detail its hit shows a white flare.
#include "game/projectiles/BulletFast.h"

class BulletGatling : public BulletFast {
    OQA_DECLARE_CLASS();

public:
    BulletGatling();
    ~BulletGatling() override = default;

    // The hit, then its flare on a presenting client.
    void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) override;
};
