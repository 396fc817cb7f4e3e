#include "support/CampaignPlayer.h"

#include <vector>

#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/FoodBubble.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/PortalEnemy.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/player/PlayerObject.h"
#include "game/session/MyRootObject.h"

namespace {

// UIDs of the targets under the object, parents before children.
void campaignCollectTargets(const OqaBase* object, std::vector<int32_t>* found) {
    for (BasicLink* link = object->firstChild; link; link = link->next) {
        const auto* child = static_cast<const OqaBase*>(link);
        if (const auto* enemy = dynamic_cast<const Enemy*>(child))
            if (CampaignPlayer::isTarget(enemy)) found->push_back(enemy->objectUID);
        campaignCollectTargets(child, found);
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

}  // namespace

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
    if (first && first->pPlayerObject) {
        PlayerObject* ship = first->pPlayerObject.get();
        std::vector<int32_t> targets;
        campaignCollectTargets(server->getLayer(LAYER_ENEMIES), &targets);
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
                    circle->damageOwner(ship, amount, type, true, circle->worldPosition);
                    ++dealt;
                }
            }
        }
    }
    hits += dealt;
    if (first && first->lives < KEPT_LIVES) PlayerInfoSetLivesRPC::send(first, KEPT_LIVES);
    return dealt;
}
