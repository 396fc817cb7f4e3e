/*
 * Sets up BulletFast as a streak of half height with damage 70, and adds a flare to its hit. The
 * base handles the hit first; the flare is drawn at the same point and changes nothing in play.
 */
#include "game/projectiles/BulletGatling.h"

#include "app/Global.h"
#include "engine/core/rpc/RPC.h"
#include "game/projectiles/BulletGatlingRPCs.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletGatling, 0x14543c6eu, OQA_PARENT(BulletFast), OQA_LINK_FACTORY(BulletGatling))

BulletGatling::BulletGatling() {
    setStreakSource(L"bulletGatling:0");
    damageTypeMask = DAMAGE_FIRE;
    damage = 70;
    heightFactor = 0.5f;
    bClipAtMuzzle = false;
}

void BulletGatling::local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector at) {
    BulletFast::local_onCollideAt(from, circle, at);
    clientOnly([&] {
        if (isHighDetail()) showFlare(0xffffffffu, at, 1.0f, 6.0);
    });
}
