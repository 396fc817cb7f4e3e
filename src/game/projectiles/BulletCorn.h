#pragma once
// The corn gun's fast bullet, damage-type bit 128, knocking its target back
// three times as hard: a kernel rides at the streak's head. At a hit the
// kernel stops being drawn on every peer; a client throws a tumbling copy
// of it away from the hit circle, with sparks at high detail. A base: the
// gun fires BulletCornWeapon.
#include "engine/gfx/Renderable.h"
#include "game/projectiles/BulletFast.h"

class BulletCorn : public BulletFast {
    OQA_DECLARE_CLASS();

public:
    // The kernel, turned once by this peer's own draw and never culled.
    Renderable body;
    // Has hit: the kernel is no longer drawn.
    bool bHit = false;

    BulletCorn();
    ~BulletCorn() override = default;

    // The fast bullet's tick, then the kernel follows.
    void tick(double time, double delta) override;
    // The streak, then the kernel until the hit.
    void render() override;
    // The hit; the kernel goes on every peer, the effects on a presenting client.
    void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) override;
};
