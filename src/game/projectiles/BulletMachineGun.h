#pragma once
// The machine gun's fast bullet, damage-type bit 64; with high detail its
// hit shows a yellow flash of flareSize. A base: the gun fires its three
// kinds with a streak.
#include "game/projectiles/BulletFast.h"

class BulletMachineGun : public BulletFast {
    OQA_DECLARE_CLASS();

public:
    // Start scale of the hit's flash.
    float flareSize = 1.0f;

    BulletMachineGun();
    ~BulletMachineGun() override = default;

    // The hit, then its flash on a presenting client.
    void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) override;
};
