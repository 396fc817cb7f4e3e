/*
 * Sets up a fast bullet's streak and damage and adds a small spark effect to its hit. The base
 * class handles the hit first; the effect is for clients only and changes no game state.
 */
#include "game/projectiles/BulletSatelliteMicrogun.h"

#include "app/Global.h"
#include "engine/core/rpc/RPC.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/projectiles/BulletSatelliteMicrogunRPCs.h"
#include "engine/gfx/MathConstants.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletSatelliteMicrogun, hashClassName(L"BulletSatelliteMicrogun"), OQA_PARENT(BulletFast),
                           OQA_LINK_FACTORY(BulletSatelliteMicrogun))

BulletSatelliteMicrogun::BulletSatelliteMicrogun() {
    setStreakSource(L"satelliteMicrogunBullet:0");
    damageTypeMask = DAMAGE_BULLET;
    damage = 300;
}

void BulletSatelliteMicrogun::local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector at) {
    BulletFast::local_onCollideAt(from, circle, at);
    clientOnly([&] {
        // Below high detail the hit itself has already been handled, so leaving here drops only
        // the flare and sparks.
        if (!isHighDetail()) return;
        showFlare(0xff80ffffu, at, 1.0f, 8.0);
        addEffect(new SpriteBurstEmitter(findSkin(L"sparkB:0"), 4, at, at.z, awayFromCircle(circle, at), PI / 4.0f,
                                         10.0f, 200.0f, 0.5f, 1.0f, 8.0f));
    });
}
