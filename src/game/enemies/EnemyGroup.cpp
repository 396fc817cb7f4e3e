/*
 * Runs a group whose child list is its membership. Members enter directly through local_addMember,
 * or wait in a separate reserve container until the server releases them one at a time. Each tick
 * moves the group, lets Enemy tick the members, then has the server check for emptiness. Deaths
 * reported to onMemberDeath decide whether that check also sends a bonus.
 */
#include "game/enemies/EnemyGroup.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/object/BasicLink.h"
#include "engine/net/NetRole.h"
#include "engine/net/ReceivedPacket.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/navigation/Navigator.h"

OQA_IMPLEMENT_HASHED_CLASS(EnemyGroup, 0x405bf20bu, OQA_PARENT(Enemy), OQA_LINK_FACTORY(EnemyGroup))


EnemyGroup::EnemyGroup() {
    bCountedInStatistics = false;
    bBlocksWaveEnd = false;
}

bool EnemyGroup::isEmpty() { return firstChild == nullptr; }

// Must run before the dead member is unlinked, since the test compares it with firstChild. With
// members A, B, C, killing A then B gives orderedKills 2; killing C before B clears
// bKilledInOrder, and later ordered kills cannot restore it. A null member clears it too.
void EnemyGroup::onMemberDeath(Enemy* member) {
    if (member && member == firstChild)
        ++orderedKills;
    else
        bKilledInOrder = false;
}

bool EnemyGroup::refuseMember(ReceivedPacket* from, Enemy* member, OqaBase* container) {
    const wchar_t* reason = nullptr;
    // The null test comes first because the next one reads member->parent. The result true tells
    // the caller to leave the lists untouched.
    if (!member)
        reason = L"no member";
    else if (member->parent)
        reason = L"the member is already in a child list";
    else
        reason = container->whyCannotAdopt(member);
    if (!reason) return false;
    if (ReceivedPacket::refuse(from, reason)) return true;
    OQA_FATAL(L"addMember: %ls.", reason);
    return true;
}

void EnemyGroup::local_addMember(ReceivedPacket* from, Enemy* member) {
    if (refuseMember(from, member, this)) return;
    // Last child, its group, the group's flag.
    appendChild(member);
    member->group.set(this);
    // A newcomer takes over the group's current flag; later changes reach it through
    // local_setIntangible.
    member->local_setIntangible(bIntangible);
}

void EnemyGroup::setLiveChildrenIntangible(OqaBase* container, bool bFlag) {
    for (BasicLink* link = container ? container->firstChild : nullptr; link; link = link->next) {
        if (!isLive(link)) continue;
        if (GameObject* object = dynamic_cast<GameObject*>(static_cast<OqaBase*>(link)))
            object->local_setIntangible(bFlag);
    }
}

void EnemyGroup::local_setIntangible(bool bFlag) {
    bIntangible = bFlag;
    setLiveChildrenIntangible(this, bFlag);
}

void EnemyGroup::tick(double time, double delta) {
    // Follow the navigator.
    if (Navigator* nav = navigator.get()) {
        // The navigator moves first, so the group takes this tick's position and not the last
        // one's.
        nav->tick(time, delta);
        position = nav->position;
        updateVisuals();
        // With orientation 6 the group keeps its present rotation.
        if (nav->orientation != 6) {
            rotation.z = nav->facing + angleOffset;
            updateVisuals();
        }
    }
    // The enemy's tick, which ticks the members.
    Enemy::tick(time, delta);
    // The bonus and the removal, decided by the server.
    ServerOnlyBlock server;
    // Checked after the members' tick, so a group that lost its last member during it can be
    // removed without waiting another tick.
    if (server.runs()) server_checkEmpty();
}

void EnemyGroup::server_checkEmpty() {
    // A group with bDieWhenEmpty false leaves here, so it gets no bonus either.
    if (!bDieWhenEmpty || !isEmpty()) return;
    // At least four ordered kills are needed: a group of three killed in perfect order pays
    // nothing, one of four sends 4 to each live player.
    if (bKillOrderBonus && bKilledInOrder && orderedKills > 3) {
        const GameRoot* root = GameRoot::getCurrent();
        OqaBase* players = root ? root->getPlayerList() : nullptr;
        for (BasicLink* link = players ? players->firstChild : nullptr; link; link = link->next) {
            if (!isLive(link)) continue;
            if (PlayerInfo* player = dynamic_cast<PlayerInfo*>(static_cast<OqaBase*>(link)))
                PlayerInfoGiveBonusRPC::send(player, 0, orderedKills);
        }
    }
    bDestroyRequested = true;
}

// --- Reserve of the group kinds ---------------------------------------------------

OqaBase* EnemyGroup::createReserve() { return registerInOrder(new OqaBase()); }

void EnemyGroup::enterReserve(ReceivedPacket* from, OqaBase* reserve, Enemy* member) {
    if (!reserve) {
        if (ReceivedPacket::refuse(from, L"a member added before the group's construct call")) return;
        OQA_FATAL(L"addMember: a member added before the group's construct call.");
        return;
    }
    if (refuseMember(from, member, reserve)) return;
    reserve->appendChild(member);
    member->group.set(this);
    // Set whatever the group's own flag is, so a waiting member stays intangible until
    // server_releaseFirst.
    member->local_setIntangible(true);
}

Enemy* EnemyGroup::firstReserved(OqaBase* reserve) {
    for (BasicLink* link = reserve ? reserve->firstChild : nullptr; link; link = link->next)
        if (Enemy* member = dynamic_cast<Enemy*>(static_cast<OqaBase*>(link))) return member;
    return nullptr;
}

Enemy* EnemyGroup::server_releaseFirst(OqaBase* reserve) {
    Enemy* member = firstReserved(reserve);
    if (!member) return nullptr;
    // Unlinked from the reserve before addChild, so the member is never in two child lists.
    reserve->removeChild(member);
    GameObjectSetIntangibleRPC::send(member, false);
    addChild(member);
    return member;
}

void EnemyGroup::countReserve(OqaBase* reserve) {
    PlayField* field = playField();
    // A reserve of five adds one blocker, the same as a reserve of one; an empty or null reserve
    // adds none.
    if (field && reserve && reserve->firstChild) field->countBlockingEnemy();
}
