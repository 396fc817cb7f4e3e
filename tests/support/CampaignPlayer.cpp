#include "support/CampaignPlayer.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "game/bosses/BossCave.h"
#include "game/bosses/BossCoop.h"
#include "game/bosses/BossCrab5.h"
#include "game/bosses/BossHenterprise.h"
#include "game/bosses/BossHenterpriseA.h"
#include "game/bosses/BossHenterpriseB.h"
#include "game/bosses/BossHenterpriseC.h"
#include "game/bosses/BossIce.h"
#include "game/bosses/BossIceCube.h"
#include "game/bosses/BossJellyfish.h"
#include "game/bosses/BossJellyfishTentacle.h"
#include "game/bosses/FigureBoss.h"
#include "game/controller/GameController.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/FoodBubble.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/PortalEnemy.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/GameObject.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/vocabulary/WeaponType.h"
#include "game/weapons/Weapon.h"

namespace {

// UIDs of the targets under the object, parents before children; a boss
// and all under it are left to the ship's shots.
void campaignCollectTargets(const OqaBase* object, bool bSkipBosses, std::vector<int32_t>* found) {
    for (BasicLink* link = object->firstChild; link; link = link->next) {
        const auto* child = static_cast<const OqaBase*>(link);
        if (bSkipBosses && CampaignPlayer::isBoss(child)) continue;
        if (const auto* enemy = dynamic_cast<const Enemy*>(child))
            if (CampaignPlayer::isTarget(enemy)) found->push_back(enemy->objectUID);
        campaignCollectTargets(child, bSkipBosses, found);
    }
}

// A shot leaves the field at its edge, and an enemy downed at the edge may
// throw what it leaves out of the field (a saucer's wreck, which the server
// deletes once its middle is off screen): the player holds fire until a
// circle is wholly on the visible rectangle (left, top, right, bottom). A
// circle too big ever to come in (a boss's hull) is shot where it shows.
bool campaignIsHittable(const CollisionCircle* circle, const float* visible) {
    if (!circle->bEnabled || circle->bPassive || !circle->bOnScreen) return false;
    const Vector& c = circle->worldPosition;
    const float r = circle->worldRadius;
    const bool bWhollyIn =
        c.x - r >= visible[0] && c.x + r <= visible[2] && c.y - r >= visible[3] && c.y + r <= visible[1];
    return bWhollyIn || r >= 0.5f * (visible[1] - visible[3]);
}

// The circles a shot may hit of the live bosses under the object and of
// everything under them; whether there is a boss at all.
bool campaignBossCircles(const OqaBase* object, bool bInBoss, std::vector<const CollisionCircle*>* found) {
    bool bAny = false;
    for (BasicLink* link = object->firstChild; link; link = link->next) {
        const auto* child = static_cast<const OqaBase*>(link);
        const bool bBoss = bInBoss || CampaignPlayer::isBoss(child);
        if (bBoss && child->objectUID > 0 && isLive(child)) {
            bAny = true;
            const auto* enemy = dynamic_cast<const Enemy*>(child);
            if (enemy && CampaignPlayer::isTarget(enemy))
                for (BasicLink* c = enemy->collisionCircles.firstChild; c; c = c->next)
                    if (const auto* circle = dynamic_cast<const CollisionCircle*>(static_cast<const OqaBase*>(c));
                        circle && circle->bEnabled && !circle->bPassive)
                        found->push_back(circle);
        }
        bAny = campaignBossCircles(child, bBoss, found) || bAny;
    }
    return bAny;
}

// The live battleship under the object that charges or fires its arc, if any.
const OqaBase* campaignArcComing(const OqaBase* object) {
    for (BasicLink* link = object->firstChild; link; link = link->next) {
        const auto* child = static_cast<const OqaBase*>(link);
        if (child->objectUID <= 0 || !isLive(child)) continue;
        const int32_t s = child->state;
        if ((dynamic_cast<const BossHenterpriseA*>(child) &&
             (s == BossHenterpriseA::STATE_CHARGE || s == BossHenterpriseA::STATE_ARC)) ||
            (dynamic_cast<const BossHenterpriseB*>(child) &&
             (s == BossHenterpriseB::STATE_CHARGE || s == BossHenterpriseB::STATE_ARC)) ||
            (dynamic_cast<const BossHenterpriseC*>(child) &&
             (s == BossHenterpriseC::STATE_CHARGE || s == BossHenterpriseC::STATE_ARC)))
            return child;
    }
    return nullptr;
}

}  // namespace

bool CampaignPlayer::isBoss(const OqaBase* object) {
    return dynamic_cast<const BossCave*>(object) || dynamic_cast<const BossCoop*>(object) ||
           dynamic_cast<const BossCrab5*>(object) || dynamic_cast<const BossHenterprise*>(object) ||
           dynamic_cast<const FigureBoss*>(object) || dynamic_cast<const BossIce*>(object) ||
           dynamic_cast<const BossIceCube*>(object) || dynamic_cast<const BossJellyfish*>(object) ||
           dynamic_cast<const BossJellyfishTentacle*>(object);
}

bool CampaignPlayer::aim(GameController* server, PlayerInfo* owner) {
    const PlayerObject* ship = owner ? owner->pPlayerObject.get() : nullptr;
    std::vector<const CollisionCircle*> circles;
    if (!bShipsFightBosses) return false;
    if (!campaignBossCircles(server->getLayer(LAYER_ENEMIES), false, &circles)) {
        // Back where the fight found it: the waves after it start as they would.
        if (const auto kept = homes.find(owner ? owner->objectUID : 0); kept != homes.end())
            owner->controls.ownerTarget = kept->second;
        return false;
    }
    if (!ship) return true;
    homes.emplace(owner->objectUID, owner->controls.ownerTarget);
    // The ship fires along the scroll direction: it stands at the edge the
    // scrolling points away from, level with the circle nearest its line.
    const float* ships = server->getShipRect();
    const float a = server->getScrollTargetAngle();
    const bool bAcross = std::fabs(std::cos(a)) >= 0.5f;
    const float lineLow = bAcross ? ships[3] : ships[0], lineHigh = bAcross ? ships[1] : ships[2];
    const float standing = bAcross ? ship->position.y : ship->position.x;
    float line = standing;
    float nearest = std::numeric_limits<float>::max();
    for (const CollisionCircle* circle : circles) {
        const float at = bAcross ? circle->worldPosition.y : circle->worldPosition.x;
        const float clamped = std::fmin(std::fmax(at, lineLow), lineHigh);
        // A circle beside the ship's lane counts by how far it lies out of it.
        const float d = std::fabs(clamped - standing) + std::fabs(clamped - at) * 4.0f;
        if (d < nearest) nearest = d, line = clamped;
    }
    // A battleship that charges or fires its arc: the ship steps out of the
    // arc's band along the bow's line, on the side it stands on where there
    // is room.
    if (const OqaBase* arcing = campaignArcComing(server->getLayer(LAYER_ENEMIES))) {
        const auto* boss = static_cast<const GameObject*>(arcing);
        const float middle = bAcross ? boss->position.y : boss->position.x;
        const float up = middle + ARC_DODGE, down = middle - ARC_DODGE;
        const bool bUp = standing >= middle ? up <= lineHigh : down < lineLow;
        if (std::fabs(line - middle) < ARC_DODGE) line = bUp ? up : down;
        line = std::fmin(std::fmax(line, lineLow), lineHigh);
    }
    if (bAcross)
        owner->controls.ownerTarget = Vector(std::cos(a) > 0 ? ships[0] : ships[2], line, 0.0f);
    else
        owner->controls.ownerTarget = Vector(line, std::sin(a) > 0 ? ships[3] : ships[1], 0.0f);
    // Fire only while a circle takes hits (shots at a dying boss would still
    // fly at the wave's end), and not from inside or at the rim of one.
    bool bInside = false;
    for (const CollisionCircle* circle : circles) {
        const float dx = circle->worldPosition.x - ship->position.x, dy = circle->worldPosition.y - ship->position.y;
        const float reach = circle->worldRadius + POINT_BLANK;
        bInside = bInside || dx * dx + dy * dy < reach * reach;
    }
    // A burst's first shot comes once the first-shot delay has passed, at
    // half heat: where that delay is shorter than the fire interval, quick
    // presses fire faster than a held button, so the player taps (the button
    // down every other frame: each press past the delay fires).
    const Weapon* weapon = ship->primaryWeapon.get();
    const bool bTap = weapon && weapon->firstShotDelay < weapon->fireInterval;
    bool& bPressed = pressed[owner->objectUID];
    bPressed = !circles.empty() && !bInside && (!bTap || !bPressed);
    if (bPressed) owner->controls.bFireLatch = true;
    return true;
}

int32_t CampaignPlayer::bossWeaponAt(int32_t planet) { return planet >= 1 ? WEAPON_CORN : WEAPON_HYPERGUN; }

bool CampaignPlayer::isTarget(const Enemy* enemy) {
    if (enemy->objectUID <= 0 || !isLive(enemy) || enemy->bIntangible || enemy->hitPoints <= 0) return false;
    // A group with hit points of its own (a boss body) is shot like any
    // enemy; one without was left out above.
    return !dynamic_cast<const HelperGrid*>(enemy) && !dynamic_cast<const PortalEnemy*>(enemy) &&
           !dynamic_cast<const DummyEnemy*>(enemy) && !dynamic_cast<const BubbleShield*>(enemy) &&
           !dynamic_cast<const FoodBubble*>(enemy);
}

int32_t CampaignPlayer::damageTypeFor(const Enemy* enemy, int32_t* amount) {
    const auto immune = static_cast<uint32_t>(enemy->immuneMask);
    // Only its own heat hurts a corn cob.
    if (immune == ~static_cast<uint32_t>(HEAT_DAMAGE_TYPE)) {
        *amount = HEAT_DAMAGE;
        return HEAT_DAMAGE_TYPE;
    }
    for (int bit = 0; bit < 31; ++bit)
        if (!(immune & (1u << bit))) {
            *amount = HIT_DAMAGE;
            return static_cast<int32_t>(1u << bit);
        }
    *amount = 0;
    return 0;
}

int CampaignPlayer::act(GameController* server) {
    NetRole* role = NetRole::getCurrent();
    auto* root = dynamic_cast<MyRootObject*>(role->root);
    auto* first = root && root->playerInfoList ? dynamic_cast<PlayerInfo*>(
                                                     static_cast<OqaBase*>(root->playerInfoList->firstChild))
                                               : nullptr;
    int dealt = 0;
    std::vector<const CollisionCircle*> bossCircles;
    const bool bBossFight = bShipsFightBosses && root && root->playerInfoList &&
                            campaignBossCircles(server->getLayer(LAYER_ENEMIES), false, &bossCircles);
    if (bBossFight)
        // Every ship gets the boss gun, again after a new life or a gift.
        for (BasicLink* link = root->playerInfoList->firstChild; link; link = link->next) {
            auto* player = dynamic_cast<PlayerInfo*>(static_cast<OqaBase*>(link));
            PlayerObject* ship = player ? player->pPlayerObject.get() : nullptr;
            const Weapon* weapon = ship ? ship->primaryWeapon.get() : nullptr;
            const int32_t kind = bossWeaponAt(server->getPlanet());
            if (ship && (!weapon || weapon->weaponType != kind || weapon->powerLevel != BOSS_WEAPON_LEVEL))
                PlayerObjectInstallWeaponRPC::send(ship, kind, BOSS_WEAPON_LEVEL);
        }
    if (first && first->pPlayerObject) {
        PlayerObject* ship = first->pPlayerObject.get();
        std::vector<int32_t> targets;
        campaignCollectTargets(server->getLayer(LAYER_ENEMIES), bShipsFightBosses, &targets);
        for (int32_t uid : targets) {
            // A death before may have taken this one along.
            auto* enemy = dynamic_cast<Enemy*>(role->lookupObject(uid));
            if (!enemy || !isTarget(enemy)) continue;
            int32_t amount = 0;
            const int32_t type = damageTypeFor(enemy, &amount);
            if (amount == 0) continue;
            for (int shot = 0; shot < HITS_PER_TICK; ++shot) {
                // A hit may change the circles (a stage that arms or drops one).
                std::vector<CollisionCircle*> circles;
                for (BasicLink* c = enemy->collisionCircles.firstChild; c; c = c->next)
                    if (auto* circle = dynamic_cast<CollisionCircle*>(static_cast<OqaBase*>(c)))
                        if (campaignIsHittable(circle, server->getVisibleRect())) circles.push_back(circle);
                for (CollisionCircle* circle : circles) {
                    if (role->lookupObject(uid) != enemy || !isTarget(enemy)) break;
                    circle->damageOwner(nullptr, ship, amount, type, true, circle->worldPosition);
                    ++dealt;
                }
            }
        }
    }
    hits += dealt;
    // The lives: the first player's always, every player's while the ships
    // fight a boss (a ship out of lives would leave the fight to the others).
    if (first && first->lives < KEPT_LIVES) PlayerInfoSetLivesRPC::send(first, KEPT_LIVES);
    if (bBossFight)
        for (BasicLink* link = root->playerInfoList->firstChild; link; link = link->next)
            if (auto* player = dynamic_cast<PlayerInfo*>(static_cast<OqaBase*>(link));
                player && player->lives < KEPT_LIVES)
                PlayerInfoSetLivesRPC::send(player, KEPT_LIVES);
    return dealt;
}
