/*
 * Flies the neutron shot on every peer but lets the server alone decide hits and removal.
 * construct sends owner, place and angle, local_construct applies them, and tick moves the shot
 * before testing it. A hit arrives in local_onCollideAt, which adds the puff.
 */
#include "game/projectiles/BulletNeutron.h"

#include "app/Global.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "game/effects/VentEmitter.h"
#include "game/projectiles/BulletNeutronRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "game/vocabulary/DamageType.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletNeutron, 0x38972a33u, OQA_PARENT(Bullet), OQA_LINK_FACTORY(BulletNeutron))

BulletNeutron::BulletNeutron() {
    pSkin = findSkin(L"bulletNeutron:0");
    damageTypeMask = DAMAGE_NEUTRON;
    damage = 175;
    updateVisuals();
}

void BulletNeutron::construct(PlayerInfo* owner, const Vector& where, float, float angle) {
    BulletNeutronConstructRPC::send(this, owner, Vector(where.x, where.y, 0.0f), angle);
}

void BulletNeutron::local_construct(PlayerInfo* owner, Vector where, float angle) {
    setPlayerOwner(owner);
    placeAlong(where, angle);
}

void BulletNeutron::tick(double, double delta) {
    // Every peer flies.
    advance(speed * static_cast<float>(delta));
    serverOnly([&] {
        // The hit first: one in the frame the shot leaves the view counts.
        if (CollisionCircle* circle = firstEnemyCircleHit(playField(), position, hitRadius)) collide(circle);
        // This only asks for removal, and it is asked whether or not the shot has just hit.
        if (!isVisible()) bDestroyRequested = true;
    });
}

void BulletNeutron::local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector at) {
    Bullet::local_onCollideAt(from, circle, at);
    clientOnly([&] {
        if (!isHighDetail()) return;
        // The direction comes from the program's own generator, not the one peers share: the puff
        // is mere show and may differ between clients.
        const float direction = programRandomFraction() * TWO_PI;
        addEffect(new VentEmitter(1, 0xff00ff80u, at, at.z, 50.0f, 100.0f, direction, TWO_PI, 1.0));
    });
}
