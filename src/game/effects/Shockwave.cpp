/*
 * A growing circle that damages enemies as it reaches them, with the server deciding the hits.
 * create puts a new wave in the player bullet layer and construct sends its values out;
 * local_construct stores them and, on the server, lists the targets. The server's ticks then widen
 * the circle, test that list and send the hits, which local_hit turns into damage and a tally for
 * the owner. Elsewhere tick changes nothing, so progress there comes from netSerializeState.
 */
#include "game/effects/Shockwave.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/net/NetRole.h"
#include "game/effects/ShockwaveRPCs.h"
#include "game/effects/ShockwaveTarget.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"

OQA_IMPLEMENT_HASHED_CLASS(Shockwave, 0x0e5957eb, OQA_PARENT(GameObject), OQA_LINK_FACTORY(Shockwave))

namespace {

// What only the server decides, with bExecutesOnClient cleared so that the
// calls made inside go out to the clients.
template <class Fn>
void shockwaveServerBlock(Fn fn) {
    // Without a role, or on a client, fn is not run at all.
    NetRole* role = NetRole::getCurrent();
    if (!role || !role->isServer()) return;
    // The old value is put back, not a fixed one, so a block inside another leaves the outer one's
    // setting intact.
    const bool bSaved = role->bExecutesOnClient;
    role->bExecutesOnClient = false;
    fn(role);
    role->bExecutesOnClient = bSaved;
}

}  // namespace

Shockwave::Shockwave() = default;

// The entries were made with new in server_collectTargets and are owned by this list.
Shockwave::~Shockwave() { pTargets.deleteAllChildren(); }

Shockwave* Shockwave::create(PlayerInfo* owner, int32_t a, int32_t b, int32_t type, const Vector& at, float z,
                             float radius_, double rate_) {
    // With no current play field the layer passed on is null.
    const PlayField* field = PlayField::getCurrent();
    OqaBase* layer = field ? field->getLayer(LAYER_PLAYER_BULLETS) : nullptr;
    return createInOrder(new Shockwave(), layer,
                         [&](Shockwave* s) { s->construct(owner, a, b, type, at, z, radius_, rate_); });
}

void Shockwave::construct(PlayerInfo* owner, int32_t a, int32_t b, int32_t type, const Vector& at, float,
                          float radius_, double rate_) {
    // z is not sent: it is 0 everywhere, here too.
    ShockwaveConstructRPC::send(this, owner, at.x, at.y, radius_, a, b, type, rate_);
}

void Shockwave::local_construct(PlayerInfo* owner, float x, float y, float radius_, int32_t a, int32_t b,
                                int32_t type, double rate_) {
    local_setPlayerOwner(owner);
    position = Vector(x, y, 0.0f);
    updateVisuals();
    radius = radius_;
    damageAtCentre = a;
    damageAtEdge = b;
    damageType = type;
    rate = rate_;
    shockwaveServerBlock([this](NetRole* role) {
        OQA_ASSERT(role->isServer());
        server_collectTargets();
    });
}

void Shockwave::server_collectTargets() {
    PlayField* field = playField();
    OqaBase* circles = field ? field->getEnemyCircles() : nullptr;
    if (!circles) return;
    // Enemies off screen now, or coming later, are never hit.
    for (BasicLink* link = circles->firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        CollisionCircle* circle = static_cast<CollisionCircleEntry*>(link)->circle.get();
        // bOnScreen and bPassive are tested just this once; bEnabled and the owner's bIntangible
        // are tested again in server_grow, since they may change while the wave spreads.
        if (!circle || !circle->bEnabled || !circle->bOnScreen || circle->bPassive) continue;
        const GameObject* owner = circle->pOwner.get();
        if (!owner || owner->bIntangible) continue;
        pTargets.appendChild(new ShockwaveTarget(circle));
    }
}

void Shockwave::tick(double, double delta) {
    shockwaveServerBlock([this, delta](NetRole*) { server_grow(delta); });
}

// Linear between the two values, with the fraction cut off: 100 at the centre and 25 at the edge
// give 62 at progress 0.5.
int32_t Shockwave::damageAt(float atProgress) const {
    return static_cast<int32_t>(static_cast<float>(damageAtCentre) +
                                static_cast<float>(damageAtEdge - damageAtCentre) * atProgress);
}

// Null when there is no owner or the target is not a PlayerInfo; callers must check.
PlayerInfo* Shockwave::getOwningPlayer() const { return dynamic_cast<PlayerInfo*>(playerOwner.target); }

void Shockwave::server_grow(double delta) {
    progress = static_cast<float>(static_cast<double>(progress) + delta * rate);
    // Held at 1 so that the last step still tests the full radius and deals exactly damageAtEdge,
    // even though removal is already requested.
    if (progress >= 1.0f) {
        bDestroyRequested = true;
        progress = 1.0f;
    }
    // A wave without its player keeps growing and ends on time, but hits nothing.
    if (!getOwningPlayer()) return;

    const float r = radius * progress;
    const int32_t damage = damageAt(progress);
    BasicLink* link = pTargets.firstChild;
    while (link) {
        // Read before the body, which may delete the current entry.
        BasicLink* following = link->next;
        auto* target = static_cast<ShockwaveTarget*>(link);
        // Struck in an earlier tick. Entries are marked first and deleted one tick later; those
        // left at the end go with the destructor.
        if (target->bDestroyRequested) {
            delete target;
        } else if (!target->bInactive) {
            // The circle may have gone since it was listed; its entry is then passed over.
            CollisionCircle* circle = target->circle.get();
            const GameObject* owner = circle ? circle->pOwner.get() : nullptr;
            if (circle && circle->bEnabled && owner && !owner->bIntangible && circle->overlapsPoint(position, r)) {
                // The point of the circle's edge that faces the centre, or the centre inside it.
                const Vector d(circle->worldPosition.x - position.x, circle->worldPosition.y - position.y,
                               circle->worldPosition.z - position.z);
                const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
                // With the circle's centre 10 away and a radius of 4, gap is 6 and k is 0.6, so
                // the hit point lies 6 from the wave's centre. If the wave's centre is inside the
                // circle, gap is 0 and the hit point is that centre. The test on length avoids
                // dividing by zero.
                const float gap = std::max(length - circle->worldRadius, 0.0f);
                const float k = length > 0.0f ? gap / length : 0.0f;
                hit(circle, damage, Vector(position.x + d.x * k, position.y + d.y * k, position.z + d.z * k));
                // Each circle once.
                target->bDestroyRequested = true;
            }
        }
        link = following;
    }
}

// Applies nothing itself; the damage is dealt in local_hit.
void Shockwave::hit(CollisionCircle* circle, int32_t damage, const Vector& hitPoint) {
    ShockwaveHitRPC::send(this, circle, damage, hitPoint.x, hitPoint.y);
}

void Shockwave::local_hit(ReceivedPacket* from, CollisionCircle* circle, int32_t damage, float x, float y) {
    // A circle gone meanwhile deals nothing.
    const Vector at(x, y, 0.0f);
    const int dealt = circle ? circle->damageOwner(from, this, damage, damageType, true, at) : 0;
    // The direction from the wave's centre to the latest hit point. When the two coincide atan2
    // gives 0, so headingDir is still a unit vector.
    heading = std::atan2(y - position.y, x - position.x);
    headingDir = Vector(std::cos(heading), std::sin(heading), 0.0f);
    if (PlayerInfo* owner = getOwningPlayer()) owner->damageTally += dealt;
}

// One routine both writes and reads, so the order of the fields is the format. The target list is
// not part of it.
void Shockwave::netSerializeState(Packet& packet) {
    GameObject::netSerializeState(packet);
    packet.doHalf(&radius);
    packet.doInt(&damageAtCentre);
    packet.doInt(&damageAtEdge);
    packet.doInt(&damageType);
    packet.doHalfDouble(&rate);
    packet.doHalf(&progress);
    // Tested on reading only, and just for the floating-point fields, since an integer cannot be
    // NaN or infinite.
    if (!packet.bWriting)
        acceptFiniteState(packet, {radius, rate, progress},
                          L"A shock wave's radius, rate or progress is not a number.");
}
