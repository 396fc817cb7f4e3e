/*
 * Treats a flame as a growing circle on one interpolated path, whose progress sets position,
 * radius and damage together. local_construct lays the path on every peer, and each then advances
 * its own copy in tick. The server alone acts on what the flame touches: on a timer it gathers the
 * enemy circles, sends the damage for the current progress and collides with each, while enemy
 * shots are swept on every tick. The end of the path ends the flame if nothing did so earlier.
 */
#include "game/projectiles/BulletFlamethrower.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Skin.h"
#include "game/framework/CircleGrid.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/projectiles/BulletFlamethrowerRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "game/projectiles/SatelliteShell.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletFlamethrower, hashClassName(L"BulletFlamethrower"), OQA_PARENT(Bullet),
                           OQA_LINK_FACTORY(BulletFlamethrower))

namespace {
// The engine debug bit that shows the flame's reach.
constexpr int DEBUG_FLAME_CIRCLE = 256;
}  // namespace

BulletFlamethrower::BulletFlamethrower() {
    damage = 1;
    damageTypeMask = DAMAGE_FIRE;
    bCapDamage = true;
}

float BulletFlamethrower::radiusAt(float progress) { return 16.0f + 16.0f * progress; }

// The fall is linear: 550 a quarter of the way along, 400 at the middle, where the radius is 24.
int32_t BulletFlamethrower::damageAt(float progress) { return static_cast<int32_t>(700.0f - 600.0f * progress); }

// --- Remote calls -----------------------------------------------------------------------

void BulletFlamethrower::construct(PlayerInfo* owner, const Vector& where, float, float angle) {
    BulletFlamethrowerConstructRPC::send(this, owner, Vector(where.x, where.y, 0.0f), angle);
}

void BulletFlamethrower::local_construct(ReceivedPacket* from, PlayerInfo* owner, Vector where, float angle) {
    // z is left out of the check because it is replaced by 0 below.
    if (!acceptFinite(from, {where.x, where.y, angle}, L"A flame's position or angle")) return;
    setPlayerOwner(owner);
    placeAlong(Vector(where.x, where.y, 0.0f), angle);
    // The path is built from position and headingDir, so placeAlong has to come first.
    flight.setValue(position);
    flight.setTarget(position + headingDir * REACH);
}

void BulletFlamethrower::setDamage(int32_t amount) { BulletFlamethrowerSetDamageRPC::send(this, amount); }

void BulletFlamethrower::local_setDamage(int32_t amount) { damage = amount; }

// --- Flight -----------------------------------------------------------------------------

void BulletFlamethrower::tick(double time, double delta) {
    flight.tick(time, delta);
    // Clamped so that radius and damage keep to their ranges even if progress runs past an end.
    const float p = std::clamp(flight.progress, 0.0f, 1.0f);
    const float r = radiusAt(p);
    position = flight.value;
    updateVisuals();
    if (OQA && (OQA->debugLevel & DEBUG_FLAME_CIRCLE) && OQA->pResourceManager) {
        // The picture is scaled to the flame's diameter: radius 24 on a picture 64 wide gives 48 /
        // 64 = 0.75.
        pSkin = findSkin(L"debugCircle:0");
        if (pSkin && pSkin->size.width > 0.0f) setScale(2.0f * r / pSkin->size.width);
    }
    serverOnly([&] { server_tick(delta, p, r); });
}

void BulletFlamethrower::server_tick(double delta, float p, float r) {
    // This only marks the flame; the rest of the tick still runs, so a hit that is due at the end
    // of the path counts.
    if (p >= 1.0f) bDestroyRequested = true;
    PlayField* field = playField();
    hitTimer += delta;
    if (hitTimer >= hitInterval && field) {
        // Reset to zero, not reduced by the interval, so the spacing rounds up to whole ticks: at
        // 60 ticks a second a hit falls due on every third one, 0.05 s apart.
        hitTimer = 0.0;
        assertServerRole("tick");
        const int32_t d = damageAt(p);
        // Gathered first: the hits run remote calls that may change the list.
        std::vector<CollisionCircle*> touched;
        field->getEnemyCircleGrid()->find(CircleGrid::aroundPoint(position, r), [&](BasicLink* link) {
            CollisionCircle* circle = hittableCircleOf(link);
            if (circle && circle->overlapsPoint(position, r)) touched.push_back(circle);
            return false;
        });
        // The hit takes its amount from damage, so setDamage must go out before collide.
        for (CollisionCircle* circle : touched) {
            setDamage(d);
            collide(circle);
        }
    }
    // The enemy shots within reach go at their layer's next tick; deleting
    // them here would pull nodes out of a layer that may be being walked.
    OqaBase* shots = field ? field->getLayer(LAYER_ENEMY_BULLETS) : nullptr;
    if (!shots) return;
    const float reach2 = r * r;
    // Every flame walks the whole layer each frame: a class's answer is kept
    // while the walk meets that class again, instead of a cast per shot.
    const RuntimeClass* lastClass = nullptr;
    // Matches the null lastClass: an object without a class met first finds this answer and is
    // skipped.
    bool bLastIsGameObject = false;
    for (BasicLink* link = shots->firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        OqaBase* object = static_cast<OqaBase*>(link);
        const RuntimeClass* kind = object->getRuntimeClass();
        if (kind != lastClass) {
            lastClass = kind;
            bLastIsGameObject = kind && kind->isDerivedFrom(&GameObject::classRecord);
        }
        if (!bLastIsGameObject) continue;
        const GameObject* shot = static_cast<GameObject*>(object);
        // Squared lengths are compared, which spares a root: at radius 24 the limit is 576. Only
        // the shot's centre counts, not its size.
        const Vector d = shot->position - position;
        if (d.x * d.x + d.y * d.y + d.z * d.z < reach2) object->bDestroyRequested = true;
    }
}

void BulletFlamethrower::netSerializeState(Packet& packet) {
    Bullet::netSerializeState(packet);
    // Radius and damage follow from the path's progress, so they need no fields of their own;
    // hitTimer stays out because only the server uses it.
    flight.serialize(packet);
}
