/*
 * Adds a kernel picture to the fast bullet. The base tick flies the bullet and the kernel then
 * copies its position; the base handles a hit, after which bHit hides the kernel and clients spawn
 * the effects that replace it.
 */
#include "game/projectiles/BulletCorn.h"

#include "app/Global.h"
#include "engine/core/rpc/RPC.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/SparkParticle.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/projectiles/BulletCornRPCs.h"
#include "engine/gfx/MathConstants.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletCorn, hashClassName(L"BulletCorn"), OQA_PARENT(BulletFast),
                           OQA_LINK_FACTORY(BulletCorn))

BulletCorn::BulletCorn() {
    damageTypeMask = DAMAGE_CORN;
    knockbackFactor = 3.0f;
    body.pSkin = findSkin(L"bulletCorn:1");
    body.rotation.z = randomUnit() * 2.0f * PI;
    body.bSkipVisibility = true;
}

void BulletCorn::tick(double time, double delta) {
    BulletFast::tick(time, delta);
    // Copied after the base tick has moved the bullet; any earlier and the kernel would lag one
    // step behind.
    body.position = position;
    body.updateVisuals();
}

void BulletCorn::render() {
    // A bare base has no streak and shows nothing.
    if (!hasStreak()) {
        OqaBase::render();
        return;
    }
    GameObject::render();
    if (!bHit) body.render();
}

void BulletCorn::local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector at) {
    BulletFast::local_onCollideAt(from, circle, at);
    // Set outside the client block, so the flag holds on the server as well.
    bHit = true;
    clientOnly([&] {
        // Sparks and kernel share this one direction, so both leave on the same side of the
        // circle.
        const float away = awayFromCircle(circle, at);
        if (isHighDetail())
            addEffect(new SpriteBurstEmitter(findSkin(L"sparkB:0"), 2, at, at.z, away, PI, 10.0f, 50.0f, 0.25f, 0.5f,
                                             8.0f));
        // The kernel tumbles away at any detail.
        addEffect(new SparkParticle(body.pSkin, false, at, at.z, away, 5.0f + 95.0f * randomUnit(), 1.0f, 2.0, 0.0));
    });
}
