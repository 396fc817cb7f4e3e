/*
 * Carries an enemy from set-up through ticking, damage and death to its drops, with the server
 * deciding and remote calls spreading the outcome. local_construct has to run before any drop,
 * since it makes the container the drop code fills. A hit enters at takeDamage, which lowers
 * hitPoints and sends first the damage call, then the death call. On death the server rolls the
 * drop table into the container and moves the results to the collectibles layer. Planet,
 * difficulty, limits and statistics come from the PlayField, so many methods fetch it first and
 * settle what a missing one means.
 */
#include "game/enemies/Enemy.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "app/Global.h"
#include "app/Stats.h"
#include "app/Unlockable.h"
#include "engine/core/DebugFlags.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Skin.h"
#include "engine/net/GameType.h"
#include "engine/net/NetRole.h"
#include "engine/net/ReceivedPacket.h"
#include "fx/DriftingTextLabel.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/collectibles/CollectibleAtomRPCs.h"
#include "game/collectibles/CollectibleCoin.h"
#include "game/collectibles/CollectibleCoinRPCs.h"
#include "game/collectibles/CollectibleFood.h"
#include "game/collectibles/CollectibleFoodRPCs.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/collectibles/CollectibleGiftRPCs.h"
#include "game/collectibles/CollectibleKey.h"
#include "game/collectibles/CollectibleKeyRPCs.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/KeyGlow.h"
#include "game/enemies/KeyGlowRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/DropKind.h"
#include "game/vocabulary/WeaponType.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(Enemy, hashClassName(L"Enemy"), OQA_PARENT(GameObject), OQA_LINK_FACTORY(Enemy))
OQA_RPC_DEFINE_OBJECT_ARGUMENT(Enemy)

Navigator* Enemy::getHostNavigator() const { return navigator.get(); }

// Uses the same record as server_autofire, so navigator shots and timed shots arrive through one
// handler.
void Enemy::sendHostAttack(const Vector& position, int32_t attackType) { EnemyAttackRPC::send(this, position, attackType); }

namespace {

// The player records whose connection is assigned.
int countPlayers() {
    // Without a root the count is 0, which makes the power-up limits in server_makeCarried 0 as
    // well, so no atom or gift is made.
    const GameRoot* root = GameRoot::getCurrent();
    return root ? root->countPlayers() : 0;
}

// At least one, so that the damage divisor stays above zero in a game whose
// players have not joined yet.
int playersInGame() { return std::max(1, countPlayers()); }

// A game on one machine: a solo or a two-players-on-one-computer role, or
// no role at all.
bool isGameOnOneMachine() { return isOneMachineGame(currentGameType()); }

// Code running on the server whose calls travel to the clients (not a call
// that every peer runs itself).
bool isServerOnlySource() {
    // No role counts as false: there is then nobody to send corrected hit points to.
    NetRole* role = NetRole::getCurrent();
    return role && role->isServer() && !role->bExecutesOnClient;
}

}  // namespace

Enemy::Enemy() {
    position = Vector(0.0f, -4096.0f, 0.0f);
    if (OQA && (OQA->debugLevel & DEBUG_GAME_HELPERS) && OQA->pResourceManager)
        pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"debugGroup:0", true));
    updateVisuals();
}

Enemy::~Enemy() {
    // A teardown of the role clears every UID first and deletes the
    // parentless objects itself: those are left to it.
    // The glow lies in a helper layer; the navigator and the drop container
    // outside the tree. A server's state may name any object in these fields
    // (deleteOwned leaves what is not the enemy's to delete).
    auto release = [this](ObjectReference& reference, OwnedPlace place, bool bRegistered) {
        if (bRegistered && reference.target && !reference.target->isValidUID()) {
            reference.setTarget(nullptr);
            return;
        }
        deleteOwned(reference, place);
    };
    // The glow has a layer as parent, so the teardown's sweep of parentless objects does not cover
    // it and the UID test is skipped.
    release(keyGlow, OWNED_ANYWHERE, false);
    release(carried, OWNED_OUTSIDE_TREE, true);
    release(navigator, OWNED_OUTSIDE_TREE, true);
    // The group is only referenced, not owned, so it is let go and never deleted here.
    group.setTarget(nullptr);
}

// --- Set-up ------------------------------------------------------------------------

void Enemy::local_construct(ReceivedPacket*) {
    // The navigator, owned by this enemy on every peer.
    navigator.set(createInOrder(new Navigator(), nullptr, [&](Navigator* n) { NavigatorSetOwnerRPC::send(n, this); }));
    // The drop container, registered only.
    carried.set(registerInOrder(new OqaBase()));
    // The spawned count.
    if (bCountedInStatistics)
        if (PlayField* field = playField()) field->getWaveStats().enemiesSpawned.add(1);
}

// The circle list belongs to the field; without one the circles stay unregistered.
void Enemy::netPostReplicate() {
    if (PlayField* field = playField()) registerCollisionCircles(field->getEnemyCircles());
}

// The order of these fields is the wire layout, so both ends must agree on it. The autofire
// settings and the drop table are not sent, which is why only the server may act on them.
void Enemy::netSerializeState(Packet& packet) {
    GameObject::netSerializeState(packet);
    doObjectRef(packet, group);
    packet.doBool(&bBlocksWaveEnd);
    packet.doBool(&bLeavesAtWaveEnd);
    doObjectRef(packet, carried);
    doObjectRef(packet, navigator);
    packet.doInt(&hitPoints);
    doObjectRef(packet, keyGlow);
}

// Leaves nextFireTime and burstShotsFired alone: a shot already scheduled keeps its time but takes
// the new attack type, and the new pauses apply after it.
void Enemy::setAutofire(int32_t newBurstCount, int32_t attackType, double minSeparation, double maxSeparation,
                        double firstSeparation, double newBurstSeparation) {
    burstCount = newBurstCount;
    autoAttackType = attackType;
    minFireSeparation = minSeparation;
    maxFireSeparation = maxSeparation;
    firstFireSeparation = firstSeparation;
    burstSeparation = newBurstSeparation;
}

// A second call for the same kind replaces the first, while different kinds stand side by side in
// the table.
void Enemy::setCarried(int kind, int32_t count, float probability) {
    OQA_ASSERT(kind>=0 && kind<NUM_DROP_KINDS);
    carriedCount[kind] = count;
    carriedProbability[kind] = probability;
}

// With base 100, perPlanet 20 and planet 3 the result is 160; on planet 0 it is the base alone.
int32_t Enemy::scaleByPlanet(ReceivedPacket* from, int32_t base, int32_t perPlanet) {
    PlayField* field = playField();
    if (!field) {
        if (ReceivedPacket::refuse(from, L"an enemy made outside a game")) return base;
        oqaAssertFailed(L"Assertion failed.", "GC!=NULL", __func__, __FILE__, __LINE__);
    }
    return base + perPlanet * field->getPlanet();
}

bool Enemy::acceptInGame(ReceivedPacket* from) {
    return playField() || !ReceivedPacket::refuse(from, L"an enemy made outside a game");
}

// --- Tick and drawing ----------------------------------------------------------------

void Enemy::tick(double time, double delta) {
    // The wave-end counts of this frame.
    PlayField* field = playField();
    // The counts come from ticking, so an enemy that is not ticked, such as one still inside an
    // egg shell, neither blocks the wave's end nor counts as leaving.
    if (field) {
        if (bBlocksWaveEnd) field->countBlockingEnemy();
        if (bLeavesAtWaveEnd) field->countLeavingEnemy();
    }
    // The server's decisions.
    serverOnly([&] { server_tick(time); });
    // The glow follows.
    if (KeyGlow* glow = keyGlow.get()) {
        // The glow is no child of the enemy, so its place has to be copied every tick.
        glow->position = position;
        glow->updateVisuals();
    }
    // State timer and children.
    OqaBase::tick(time, delta);
}

void Enemy::server_tick(double time) {
    // May be null: the enemy then neither vanishes nor gets a glow, but its autofire still runs.
    PlayField* field = playField();
    // Vanish once no blocker has been counted for more than 2 s.
    if (bLeavesAtWaveEnd && field && field->getBlockingEnemies() == 0 && field->getTimeWithoutBlockers() > 2.0) {
        // Vanishing is no death: this path sends no death call, so it brings no points, kill or
        // drops.
        EnemyVanishRPC::send(this);
        bDestroyRequested = true;
    } else if (!bDestroyRequested) {
        // Autofire.
        server_autofire(time);
    }
    // The key chance.
    if (bMayCarryKey && !keyGlow && field && field->isKeyGlowDue()) {
        // The call sets keyGlow, and the test for an empty keyGlow above then keeps the enemy from
        // getting a second one.
        EnemyCreateKeyGlowRPC::send(this);
        field->getWaveStats().keysAvailable.add(1);
    }
}

// Makes at most one shot per tick. With burstCount 3, burstSeparation 0.2 and pauses of 2 to 4 s,
// shots come about 0.2 s apart in threes, then a random pause follows.
void Enemy::server_autofire(double time) {
    if (minFireSeparation <= 0.0) return;
    // A pause between bursts, in single precision.
    auto randomSeparation = [this]() -> float {
        // A fraction of 0.25 between 2 and 4 s gives 2.5 s; equal limits give a fixed pause.
        const float r = programRandomFraction();
        const float lo = static_cast<float>(minFireSeparation);
        const float hi = static_cast<float>(maxFireSeparation);
        return lo + (hi - lo) * r;
    };
    // The first tick only schedules. Without a set first delay the random pause is stretched by a
    // quarter, so 2 to 4 s becomes 2.5 to 5 s.
    if (nextFireTime == 0.0) {
        if (firstFireSeparation > 0.0)
            nextFireTime = time + firstFireSeparation;
        else
            nextFireTime = time + 1.25 * static_cast<double>(randomSeparation());
        return;
    }
    // The next time is counted from now, not from the time that was due, so a long frame does not
    // cause a volley of late shots.
    if (!(time > nextFireTime)) return;
    // The server's position travels along, so the peers fire from the same point even if their
    // copy of the enemy is elsewhere.
    EnemyAttackRPC::send(this, position, autoAttackType);
    ++burstShotsFired;
    // The counter already includes this shot, so a burstCount of 1 or less goes straight to the
    // long pause.
    if (burstShotsFired < burstCount) {
        nextFireTime = time + burstSeparation;
    } else {
        nextFireTime = time + static_cast<double>(randomSeparation());
        burstShotsFired = 0;
    }
}

void Enemy::render() {
    GameObject::render();
    if (!OQA || !(OQA->debugLevel & DEBUG_GAME_HELPERS)) return;
    if (Navigator* nav = navigator.get()) nav->render();
    if (FontQuad* font = GLOBAL ? GLOBAL->fontSmall : nullptr) {
        // Sixteen characters hold the longest 32-bit value, with sign and terminator.
        wchar_t text[16];
        std::swprintf(text, 16, L"%d", hitPoints);
        font->drawText(0xff00ffffu, 0, text, position);
    }
}

// --- Damage ---------------------------------------------------------------------------

int Enemy::takeDamage(ReceivedPacket* from, GameObject* attacker, int32_t amount, int32_t damageType, bool bCapped,
                      CollisionCircle* hitCircle, const Vector& hitPosition) {
    // The dead take nothing.
    if (hitPoints <= 0) return 0;
    PlayField* field = playField();
    if (!field) {
        if (ReceivedPacket::refuse(from, L"an enemy hit outside a game")) return 0;
        oqaAssertFailed(L"Assertion failed.", "GC!=NULL", __func__, __FILE__, __LINE__);
    }
    // The circle's factor and the masks.
    const float factor = hitCircle ? hitCircle->damageFactor : 1.0f;
    // The factors multiply in turn: amount 100 at difficulty 1 with two players gives 100 / 2 /
    // 1.3 = 38.46, so 38 damage. Resistant and vulnerable can both apply, giving a factor of
    // 1.0625. Changing the order or the precision of the steps can move the truncated result by
    // one.
    float d = static_cast<float>(amount) * factor;
    if (damageType & immuneMask) d = 0.0f;
    if (damageType & resistantMask) d = static_cast<float>(static_cast<double>(d) * 0.85);
    if (damageType & vulnerableMask) d = d * 1.25f;
    // Difficulty.
    d = d / static_cast<float>(field->getDifficulty() + 1);
    // Players.
    d = static_cast<float>(static_cast<double>(d) / (1.0 + 0.3 * (playersInGame() - 1)));
    // The damage bonus of games on one machine.
    if (isGameOnOneMachine() && field->getUnlockables()[UNLOCKABLESPACESHIP_BLACK]) d = d * 1.2f;
    // Truncated, then capped.
    int32_t damage = static_cast<int32_t>(d);
    // The cap comes after all factors. A hit that truncates to 0, such as 0.5, goes on as a
    // zero-damage hit and not as a minimum of 1.
    if (bCapped && maxDamagePerHit > 0) damage = std::min(damage, maxDamagePerHit);
    // Only the hit points left count as damage dealt.
    if (bCountedInStatistics) field->getWaveStats().enemyDamageDealt.add(std::min(hitPoints, damage));
    // Must follow the statistics line, which needs the old value: 10 points left and 38 damage
    // count as 10 dealt. The result may be negative, so death is tested with <= 0.
    hitPoints -= damage;
    // A source that runs on the server alone: the clients get the new hit
    // points before the calls below, so every peer keeps the same count.
    if (isServerOnlySource()) EnemySetHitPointsRPC::send(this, hitPoints, 0);
    // The calls run here at once.
    if (damage > 0)
        EnemyOnDamageTakenRPC::send(this, attacker, hitPosition, hitPoints <= 0);
    else
        EnemyOnZeroDamageTakenRPC::send(this, attacker, hitPosition);
    // Goes out after the damage call, so handlers see the final hit, flagged as dead, before the
    // death. The test at the top stops later hits on the dead from sending it again.
    if (hitPoints <= 0) EnemyOnDeathRPC::send(this, attacker);
    // The damage number.
    if (damage > 0 && field->getUnlockables()[UNLOCKABLEDAMAGEINDICATOR]) {
        clientOnly([&] {
            OqaBase* layer = field->getLayer(LAYER_EFFECTS_FRONT);
            FontQuad* font = GLOBAL ? GLOBAL->fontSmallOutline : nullptr;
            // A missing layer or font costs only the label; the damage is already done.
            if (!layer || !font) return;
            const float s = field->getWorldScale();
            wchar_t text[16];
            // Shows the full damage, overkill included, which is also what the method returns.
            std::swprintf(text, 16, L"-%d", damage);
            DriftingTextLabel* label = new DriftingTextLabel(font, text, 0xff0000ffu, hitPosition.x, hitPosition.y,
                                                             hitPosition.z, 0.0f, 64.0f * s, 0.0f, 0.75);
            label->scale = Vector(s, s, 1.0f);
            label->updateVisuals();
            layer->appendChild(label);
        });
    }
    return damage;
}

// These handlers are empty so that an enemy kind without such effects needs no override.
void Enemy::local_onDamageTaken(ReceivedPacket*, GameObject*, bool, const Vector&) {}

void Enemy::local_onZeroDamageTaken(ReceivedPacket*, GameObject*, const Vector&) {}

void Enemy::local_attack(ReceivedPacket*, const Vector&, int32_t) {}

// --- Death ---------------------------------------------------------------------------

void Enemy::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    // The server's consequences.
    serverOnly([&] {
        // The group's bookkeeping, while this is still its child.
        if (EnemyGroup* owner = group.get()) owner->onMemberDeath(this);
        // Only a request: the object stays usable for the drops and the scoring below.
        bDestroyRequested = true;
        // Overwrites whatever the table held for the key, and has to do so before
        // server_releaseCarried, which may roll from it.
        if (keyGlow) {
            carriedProbability[DROP_KEY] = 1.0f;
            carriedCount[DROP_KEY] = 1;
        }
        server_releaseCarried();
    });
    // Points and the kill for the killer's player.
    if (killer && killer->playerOwner) {
        // Points go to the player for uncounted enemies too; only the kill and the killed count
        // depend on the flag. A killer without a player earns nothing.
        PlayerInfo* player = killer->playerOwner.get();
        PlayerInfoAddScoreRPC::send(player, calcFinalPoints(from, points));
        if (bCountedInStatistics) player->countKill();
    }
    // The killed count.
    if (bCountedInStatistics)
        if (PlayField* field = playField()) field->getWaveStats().enemiesKilled.add(1);
}

// --- Drops ---------------------------------------------------------------------------

void Enemy::server_releaseCarried() {
    // Nothing falls off screen.
    if (!isVisible()) return;
    OqaBase* box = carried.get();
    PlayField* field = playField();
    OqaBase* layer = field ? field->getLayer(LAYER_COLLECTIBLES) : nullptr;
    if (!box || !layer) return;
    // Rolled at death when nothing was handed over before.
    if (!box->firstChild) server_calcCarried();
    // A roll can come up empty, when no kind passes or a limit forbids the drop.
    if (!box->firstChild) return;
    // Into the collectibles layer on every peer.
    std::vector<OqaBase*> drops;
    // Collected first, because moving a drop to another parent changes the links this loop
    // follows.
    for (BasicLink* link = box->firstChild; link; link = link->next) drops.push_back(static_cast<OqaBase*>(link));
    for (OqaBase* drop : drops) {
        // Taken out of the container before it joins the layer, so a drop never has two parents.
        box->removeChild(drop);
        layer->addChild(drop);
    }
}

void Enemy::server_calcCarried() {
    // Kinds below DROP_NOTHING exclude one another: a pass jumps k there and the loop goes on
    // behind it. A pass counts even if server_makeCarried then makes nothing, so an atom stopped
    // by its limit does not give the gift a turn.
    for (int k = 0; k < NUM_DROP_KINDS; ++k) {
        if (carriedProbability[k] <= 0.0f) continue;
        // Each kind draws its own number. Within the exclusive group the later chances shrink:
        // after a first kind at 0.1, a second at 0.5 comes up in 0.9 * 0.5 = 45% of rolls.
        const float r = programRandomFraction();
        if (!(carriedProbability[k] > r)) continue;
        for (int32_t i = 0; i < carriedCount[k]; ++i) server_makeCarried(k);
        // The atom, gift and food 1 group: the first that passes counts.
        if (k < DROP_NOTHING) k = DROP_NOTHING;
    }
}

void Enemy::server_makeCarried(int kind) {
    PlayField* field = playField();
    if (!field) oqaAssertFailed(L"Assertion failed.", "GC!=NULL", __func__, __FILE__, __LINE__);
    OqaBase* box = carried.get();
    if (!box) return;
    const Vector where = position;
    // The bare count, not playersInGame: with no players both power-up limits are 0.
    const int players = countPlayers();
    // Keys, coins and food are made without a parent and then sent into the container by
    // addCarried; atoms and gifts are made with the container as parent.
    auto keep = [this](OqaBase* object) { addCarried(object); };
    // Indexed by the drop kind, so its order has to follow DropKind; -1 means no fixed food type.
    static const int32_t FOOD_OF_KIND[NUM_DROP_KINDS] = {-1, -1, 1, -1, -1, 2, -1, -1, 9, 8, 7, 3, 4, 5, 6, -1, 0};
    switch (kind) {
        case DROP_ATOM: {
            // Two players allow 2 in an ordinary wave and 20 in a boss wave.
            const int limit = players * (field->isBossWave() ? 10 : 1);
            if (field->getWaveStats().powerupsSpawned.get() >= limit ||
                field->getMissionUnlockables()[UNLOCKABLESCORING_NOPOWERUPS])
                return;
            CollectibleAtom* atom = new CollectibleAtom();
            createInOrder(atom, box, [&](CollectibleAtom* a) { CollectibleAtomConstructRPC::send(a, where, nullptr); });
            return;
        }
        case DROP_GIFT: {
            // Reads the same counter as the atom but with twice the limit: alone in an ordinary
            // wave, one power-up already spawned rules out an atom but still allows a gift.
            const int limit = players * (field->isBossWave() ? 20 : 2);
            if (field->getWaveStats().powerupsSpawned.get() >= limit) return;
            // The program's own generator is enough, since only the server rolls and the type
            // travels in the construct call.
            const int32_t weapon = randomGiftType(false);
            CollectibleGift* gift = new CollectibleGift();
            createInOrder(gift, box, [&](CollectibleGift* g) { CollectibleGiftConstructRPC::send(g, weapon, where); });
            return;
        }
        case DROP_NOTHING:
            return;
        case DROP_KEY: {
            CollectibleKey* key = new CollectibleKey();
            createInOrder<CollectibleKey>(
                key, nullptr, [&](CollectibleKey* k) { CollectibleKeyConstructRPC::send(k, where); }, keep);
            return;
        }
        case DROP_COIN2:
        case DROP_RANDOM_COIN: {
            int32_t coinType = 2;
            if (kind == DROP_RANDOM_COIN) {
                // The second draw overrides the first, so type 2 comes up in 6.25% of cases, type
                // 1 in about 23.4% and type 0 in about 70.3%.
                coinType = programRandomFraction() < 0.25f ? 1 : 0;
                if (programRandomFraction() < 0.0625f) coinType = 2;
            }
            CollectibleCoin* coin = new CollectibleCoin();
            createInOrder<CollectibleCoin>(
                coin, nullptr, [&](CollectibleCoin* c) { CollectibleCoinConstructRPC::send(c, coinType, where); },
                keep);
            return;
        }
        default: {
            // The two low random bits added to 3 give food types 3 to 6.
            const int32_t foodType =
                kind == DROP_RANDOM_FOOD ? static_cast<int32_t>(3 + (programRandom() & 3)) : FOOD_OF_KIND[kind];
            CollectibleFood* food = new CollectibleFood();
            createInOrder<CollectibleFood>(
                food, nullptr, [&](CollectibleFood* f) { CollectibleFoodConstructRPC::send(f, foodType, where); },
                keep);
            return;
        }
    }
}

int32_t Enemy::randomGiftType(bool bUseNetRandom) {
    PlayField* field = playField();
    if (!field) oqaAssertFailed(L"Assertion failed.", "GC!=NULL", __func__, __FILE__, __LINE__);
    const int planet = field->getPlanet();
    // Lifts the planet requirement only; weapons with an unlockable of their own still need it.
    const bool bAll = field->getUnlockables()[UNLOCKABLEWAVE0WEAPONS];
    // Whether each weapon type is offered, one row per type in type order.
    struct Offer {
        WeaponType type;
        bool bAvailable;
    };
    // Four rows are unconditional, so the choice below never divides by zero. On planet 0 without
    // the option those four are the whole offer.
    const Offer offers[] = {
        {WEAPON_ION, true},
        {WEAPON_NEUTRON, true},
        {WEAPON_LASER, true},
        {WEAPON_GATLING, field->getUnlockables()[UNLOCKABLEGATLINGWEAPON] && (planet >= 4 || bAll)},
        {WEAPON_LIGHTNING, planet >= 1 || bAll},
        {WEAPON_PLASMA, field->getUnlockables()[UNLOCKABLEPLASMAWEAPON] && (planet >= 4 || bAll)},
        {WEAPON_FORK, field->getUnlockables()[UNLOCKABLEFORKWEAPON] && (planet >= 4 || bAll)},
        {WEAPON_MACHINEGUN, planet >= 3 || bAll},
        {WEAPON_SWARM, planet >= 3 || bAll},
        {WEAPON_CRAZY, planet >= 2 || bAll},
        {WEAPON_HYPERGUN, true},
        {WEAPON_UZI, planet >= 2 || bAll},
        {WEAPON_CORN, planet >= 1 || bAll},
    };
    // Catches a missing or extra row, but not a type listed twice.
    static_assert(std::extent_v<decltype(offers)> == NUM_WEAPON_TYPES, "a gift offer for each weapon type");
    int32_t types[NUM_WEAPON_TYPES];
    int count = 0;
    for (const Offer& o : offers)
        if (o.bAvailable) types[count++] = o.type;
    NetRandom* shared = field->getSharedRandom();
    // Without a shared generator the request falls through to the program's own.
    if (bUseNetRandom && shared) return types[shared->getI(count)];
    return types[programRandom() % static_cast<uint32_t>(count)];
}

int32_t Enemy::randomSatelliteType(bool bUseNetRandom) {
    NetRole* role = NetRole::getCurrent();
    // Needs only the role and no field, so unlike a gift type it can be drawn outside a game.
    if (bUseNetRandom && role) return role->netRandom.getI(4);
    return static_cast<int32_t>(programRandom() & 3);
}

// --- Remote calls --------------------------------------------------------------------

void Enemy::local_addCarried(ReceivedPacket* from, OqaBase* object) {
    // Without a container the call does nothing.
    if (OqaBase* box = carried.get()) box->local_addChild(from, object);
}

// Takes an absolute value, not a difference. With 150 points, an amount of -1 adds 150 to the
// spawned total; takeDamage passes 0, so its corrections are not counted as new points.
void Enemy::local_setHitPoints(int32_t newHitPoints, int32_t statisticsAmount) {
    hitPoints = newHitPoints;
    if (!bCountedInStatistics) return;
    if (PlayField* field = playField())
        field->getWaveStats().enemyHitPointsSpawned.add(statisticsAmount < 0 ? hitPoints : statisticsAmount);
}

void Enemy::local_setLeaveAtWaveEnd() {
    // Both flags change together: server_tick waits until no blocker is left, so an enemy that
    // still blocked would hold up its own leaving.
    bBlocksWaveEnd = false;
    bLeavesAtWaveEnd = true;
}

void Enemy::local_createKeyGlow(ReceivedPacket* from) {
    PlayField* field = playField();
    if (!field) {
        if (ReceivedPacket::refuse(from, L"a key glow outside a game")) return;
        oqaAssertFailed(L"Assertion failed.", "GC!=NULL", __func__, __FILE__, __LINE__);
    }
    // A keyGlowSize of 40 at x scale 1.5 gives 60; the scale is read once, so later changes do not
    // resize the glow.
    const float size = keyGlowSize * scale.x;
    keyGlow.set(createInOrder(new KeyGlow(), field->getLayer(LAYER_WAVE_HELPERS),
                              [&](KeyGlow* k) { KeyGlowConstructRPC::send(k, size); }));
}

// The cast is unchecked, so the caller must pass a Collectible; server_makeCarried hands over
// keys, coins and food.
void Enemy::addCarried(OqaBase* object) { EnemyAddCarriedRPC::send(this, static_cast<Collectible*>(object)); }
