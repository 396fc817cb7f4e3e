#pragma once
// The micro gun satellite's fast bullet, damage-type bit 64, damage 300;
// with high detail its hit shows a yellow flare and a few sparks thrown
// from the hit circle's centre through the hit point.
#include "game/projectiles/BulletFast.h"

class BulletSatelliteMicrogun : public BulletFast {
    OQA_DECLARE_CLASS();

public:
    BulletSatelliteMicrogun();
    ~BulletSatelliteMicrogun() override = default;

    // The hit, then its flare and sparks on a presenting client.
    void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) override;
};
