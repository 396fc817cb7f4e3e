#pragma once
// The hyper gun's fast bullet, damage-type bit 8; with high detail its hit
// shows a white flash. A base: the gun fires its two kinds with a streak.
#include "game/projectiles/BulletFast.h"

class BulletHyperGun : public BulletFast {
    OQA_DECLARE_CLASS();

public:
    BulletHyperGun();
    ~BulletHyperGun() override = default;

    // The hit, then its flash on a presenting client.
    void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) override;
};
