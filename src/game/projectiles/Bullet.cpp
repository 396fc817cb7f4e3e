/*
 * Carries a projectile's hit from the test that found it to its effects. collide and collideAt
 * send remote calls, whose handlers turn away a hit without a circle; the path ends in
 * local_onCollideAt, which deals the damage, flags the bullet for removal on the server and
 * credits the owner.
 */
#include "game/projectiles/Bullet.h"

#include <cmath>

#include "app/Stats.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Skin.h"
#include "engine/net/ReceivedPacket.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/projectiles/BulletRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(Bullet, hashClassName(L"Bullet"), OQA_PARENT(GameObject), OQA_LINK_FACTORY(Bullet))

PlayerInfo* Bullet::ownerInfo() const { return static_cast<PlayerInfo*>(playerOwner.target); }

void Bullet::setPlayerOwner(PlayerInfo* owner) {
    // This comes first because the test below reads the owner it sets; a null owner counts no
    // shot.
    GameObjectSetPlayerOwnerRPC::send(this, owner);
    if (!bCountsInStats || !playerOwner.target) return;
    if (PlayField* field = playField()) field->getWaveStats().shotsFired.add(1);
}

Skin* Bullet::findSkin(const wchar_t* name) {
    return OQA->pResourceManager ? static_cast<Skin*>(OQA->pResourceManager->find(name, true)) : nullptr;
}

void Bullet::addEffect(OqaBase* effect) {
    PlayField* field = playField();
    OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_FRONT) : nullptr;
    // The caller gives up the effect either way and must not use the pointer afterwards.
    if (layer)
        layer->appendChild(effect);
    else
        delete effect;
}

void Bullet::placeAlong(const Vector& where, float angle) {
    position = where;
    updateVisuals();
    // heading, headingDir and rotation.z have to agree, since advance follows headingDir while the
    // picture turns by rotation.z. Angles are radians: pi/2 flies along (0, 1).
    heading = angle;
    headingDir = Vector(std::cos(angle), std::sin(angle), 0.0f);
    rotation.z = angle;
    updateVisuals();
}

void Bullet::advance(float distance) {
    position = Vector(position.x + headingDir.x * distance, position.y + headingDir.y * distance,
                      position.z + headingDir.z * distance);
    updateVisuals();
}

void Bullet::collide(CollisionCircle* circle) { BulletCollideRPC::send(this, circle); }

void Bullet::collideAt(CollisionCircle* circle, const Vector& at) {
    BulletCollideAtRPC::send(this, circle, Vector(at.x, at.y, 0.0f));
}

bool Bullet::acceptHitCircle(ReceivedPacket* from, const CollisionCircle* circle) {
    if (circle) return true;
    // The sender always names one: a peer's record is malformed, our own call a bug.
    if (!ReceivedPacket::refuse(from, L"A hit names no collision circle."))
        OQA_FATAL(L"A hit needs a collision circle.");
    return false;
}

void Bullet::local_collide(ReceivedPacket* from, CollisionCircle* circle) {
    if (acceptHitCircle(from, circle)) collideAt(circle, position);
}

void Bullet::receiveHit(ReceivedPacket* from, CollisionCircle* circle, Vector at) {
    if (acceptHitCircle(from, circle)) local_onCollideAt(from, circle, at);
}

// The circle must not be null here: receiveHit checks it, and any direct caller has to do the
// same.
void Bullet::local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector at) {
    at.z = 0.0f;
    // The circle's owner decides what the hit does.
    const int dealt = circle->damageOwner(from, this, damage, damageTypeMask, bCapDamage, at);
    // The server removes a bullet that dies on hit.
    if (bDiesOnHit) serverOnly([&] { bDestroyRequested = true; });
    // The hit counts for the player who fired.
    PlayerInfo* owner = ownerInfo();
    // A bullet without an owner has still dealt its damage above; only the player's counts are
    // skipped.
    if (!owner) return;
    if (PlayField* field = playField()) field->getWaveStats().shotsImpacted.add(1);
    // The tally grows by what damageOwner returned, which need not equal the bullet's nominal
    // damage.
    owner->damageTally += dealt;
}
