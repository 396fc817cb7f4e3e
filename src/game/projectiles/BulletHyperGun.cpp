/*
 * Gives BulletFast a damage type and a flash on its hit, leaving streak and damage to the derived
 * kinds. The base settles the hit first, and the flash follows at the same point on clients only.
 */
#include "game/projectiles/BulletHyperGun.h"

#include "app/Global.h"
#include "engine/core/rpc/RPC.h"
#include "game/projectiles/BulletHyperGunRPCs.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletHyperGun, hashClassName(L"BulletHyperGun"), OQA_PARENT(BulletFast),
                           OQA_LINK_FACTORY(BulletHyperGun))

BulletHyperGun::BulletHyperGun() { damageTypeMask = DAMAGE_NEUTRON; }

void BulletHyperGun::local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector at) {
    BulletFast::local_onCollideAt(from, circle, at);
    clientOnly([&] {
        if (isHighDetail()) showFlash(L"flareMy:2", 0xffffffffu, at, 1.0f, 8.0);
    });
}
