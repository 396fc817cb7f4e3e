/*
 * Members wait in a reserve outside the tree, and the server's tick tops up the children to
 * numberN from it. local_construct sets the number and creates the reserve, so it comes before any
 * member is added. The group is empty once both the children and the reserve are gone.
 */
#include "game/enemies/GroupFirstN.h"

#include "engine/core/Logger.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/net/ReceivedPacket.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/framework/PacketPointers.h"

OQA_IMPLEMENT_HASHED_CLASS(GroupFirstN, 0x9de66903u, OQA_PARENT(EnemyGroup), OQA_LINK_FACTORY(GroupFirstN))

GroupFirstN::GroupFirstN() { bKillOrderBonus = false; }

GroupFirstN::~GroupFirstN() {
    // The reserve lies outside the tree; a teardown of the role has cleared
    // the UIDs and deletes it itself.
    if (pReserve && !pReserve->isValidUID()) pReserve.setTarget(nullptr);
    deleteOwned(pReserve, OWNED_OUTSIDE_TREE);
}

void GroupFirstN::local_construct(ReceivedPacket* from, int32_t n) {
    Enemy::local_construct(from);
    if (n < 1) {
        ReceivedPacket::payloadLine(from, L"local_construct", formatString(L"GroupFirstN: N %d taken as 1.", n));
        n = 1;
    }
    numberN = n;
    pReserve.set(createReserve());
}

void GroupFirstN::local_addMember(ReceivedPacket* from, Enemy* member) { enterReserve(from, pReserve.get(), member); }

void GroupFirstN::local_setIntangible(bool bFlag) {
    EnemyGroup::local_setIntangible(bFlag);
    setLiveChildrenIntangible(pReserve.get(), bFlag);
}

bool GroupFirstN::isEmpty() { return !firstChild && !(pReserve && pReserve->firstChild); }

void GroupFirstN::tick(double time, double delta) {
    countReserve(pReserve.get());
    {
        // The child count is read anew before each release, so one tick fills several places: with
        // numberN 3 and one child out, two releases follow, or fewer if the reserve runs dry.
        ServerOnlyBlock server;
        if (server.runs())
            while (static_cast<int32_t>(getChildCount()) < numberN)
                if (!server_releaseFirst(pReserve.get())) break;
    }
    EnemyGroup::tick(time, delta);
}

void GroupFirstN::netSerializeState(Packet& packet) {
    // numberN is not part of the state; in this file the server's refill is its one reader.
    Enemy::netSerializeState(packet);
    doObjectRef(packet, pReserve);
}
