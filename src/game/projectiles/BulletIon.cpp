/*
 * Flies a shot that gains speed along a fixed heading. Each peer runs the same motion from the
 * construct call, and the server then removes the shot or reports its hit, which clients with high
 * detail mark with sparks.
 */
#include "game/projectiles/BulletIon.h"

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "fx/SparkEffect.h"
#include "game/projectiles/BulletIonRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletIon, 0x7f0ebe8eu, OQA_PARENT(Bullet), OQA_LINK_FACTORY(BulletIon))

BulletIon::BulletIon() {
    pSkin = findSkin(L"bulletIon:0");
    damageTypeMask = DAMAGE_FIRE;
    damage = 100;
    updateVisuals();
}

void BulletIon::construct(PlayerInfo* owner, const Vector& where, float, float angle) {
    BulletIonConstructRPC::send(this, owner, Vector(where.x, where.y, 0.0f), angle);
}

void BulletIon::local_construct(PlayerInfo* owner, Vector where, float angle) {
    setPlayerOwner(owner);
    placeAlong(where, angle);
}

void BulletIon::tick(double, double delta) {
    // Every peer: the speed rises before the move.
    speed = static_cast<float>(static_cast<double>(speed) + static_cast<double>(acceleration) * delta);
    // Uses the speed just raised, so every peer must keep this order to cover the same distance.
    advance(speed * static_cast<float>(delta));
    serverOnly([&] {
        // Out of view: gone, and nothing is hit in that frame.
        if (!isVisible()) {
            // Returning here lets leaving the view win over a hit, the reverse of BulletFork.
            bDestroyRequested = true;
            return;
        }
        if (CollisionCircle* circle = firstEnemyCircleHit(playField(), position, hitRadius)) collide(circle);
    });
}

void BulletIon::netSerializeState(Packet& packet) {
    Bullet::netSerializeState(packet);
    // Speed changes in flight, so a peer that receives the state midway needs the current value,
    // not the starting one.
    packet.doFloat(&speed);
}

void BulletIon::local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector at) {
    Bullet::local_onCollideAt(from, circle, at);
    clientOnly([&] {
        if (isHighDetail()) addEffect(new SparkEffect(3, 0, at.x, at.y, at.z, 50.0f, 100.0f, 0.0f, TWO_PI, 2.0, 0.4f));
    });
}
