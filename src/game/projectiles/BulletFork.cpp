/*
 * Flies a straight shot on every peer, while the server alone decides hits and removal. The
 * construct call gives each peer the same start and heading, after which tick needs no further
 * messages to move it.
 */
#include "game/projectiles/BulletFork.h"

#include "engine/core/rpc/RPC.h"
#include "game/projectiles/BulletForkRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletFork, 0x60e4ec1au, OQA_PARENT(Bullet), OQA_LINK_FACTORY(BulletFork))

BulletFork::BulletFork() {
    pSkin = findSkin(L"bulletFork:0");
    damageTypeMask = DAMAGE_BULLET;
    damage = 300;
    updateVisuals();
}

void BulletFork::construct(PlayerInfo* owner, const Vector& where, float, float angle) {
    BulletForkConstructRPC::send(this, owner, Vector(where.x, where.y, 0.0f), angle);
}

void BulletFork::local_construct(PlayerInfo* owner, Vector where, float angle) {
    setPlayerOwner(owner);
    placeAlong(where, angle);
}

void BulletFork::tick(double, double delta) {
    // Every peer flies.
    advance(speed * static_cast<float>(delta));
    // Tested after the move, so the new position counts; at 60 ticks a second a step is about 8.5
    // units.
    serverOnly([&] {
        // The hit first: one in the frame the shot leaves the view counts.
        if (CollisionCircle* circle = firstEnemyCircleHit(playField(), position, REACH)) collide(circle);
        if (!isVisible()) bDestroyRequested = true;
    });
}
