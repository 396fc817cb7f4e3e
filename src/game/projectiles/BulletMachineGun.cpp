/*
 * Adds a flash to the fast bullet's hit. The base handles the hit first on any peer; then a client
 * with high detail draws the flash, scaled by the flareSize that a derived kind sets.
 */
#include "game/projectiles/BulletMachineGun.h"

#include "app/Global.h"
#include "engine/core/rpc/RPC.h"
#include "game/projectiles/BulletMachineGunRPCs.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletMachineGun, hashClassName(L"BulletMachineGun"), OQA_PARENT(BulletFast),
                           OQA_LINK_FACTORY(BulletMachineGun))

BulletMachineGun::BulletMachineGun() { damageTypeMask = DAMAGE_BULLET; }

void BulletMachineGun::local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector at) {
    BulletFast::local_onCollideAt(from, circle, at);
    clientOnly([&] {
        if (isHighDetail()) showFlash(L"flareMy:0", 0xff80ffffu, at, flareSize, 8.0);
    });
}
