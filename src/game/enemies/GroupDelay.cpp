/*
 * Members added to the group wait in a reserve object outside the tree, and the server's tick
 * moves them out in batches. local_construct has to run first, since it stores the timing and
 * creates the reserve that adding, counting and releasing work on. The countdown runs on the
 * server alone; netSerializeState passes on the reserve but not the timing.
 */
#include "game/enemies/GroupDelay.h"

#include "engine/core/Logger.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/net/ReceivedPacket.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/framework/PacketPointers.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(GroupDelay, 0xa78b27bcu, OQA_PARENT(EnemyGroup), OQA_LINK_FACTORY(GroupDelay))

GroupDelay::~GroupDelay() {
    // The reserve lies outside the tree; a teardown of the role has cleared
    // the UIDs and deletes it itself.
    if (pReserve && !pReserve->isValidUID()) pReserve.setTarget(nullptr);
    deleteOwned(pReserve, OWNED_OUTSIDE_TREE);
}

void GroupDelay::local_construct(ReceivedPacket* from, int32_t count, bool bForce, double initialDelay, double min,
                                 double max) {
    // Navigator and drop container.
    Enemy::local_construct(from);
    // The arguments.
    if (count < 1) {
        ReceivedPacket::payloadLine(from, L"local_construct",
                                    formatString(L"GroupDelay: batch count %d taken as 1.", count));
        count = 1;
    }
    timeToNextBatch = initialDelay;
    separationDelayMin = min;
    separationDelayMax = max;
    batchCount = count;
    bForceSpawnIfEmpty = bForce;
    // The reserve.
    pReserve.set(createReserve());
}

void GroupDelay::local_addMember(ReceivedPacket* from, Enemy* member) { enterReserve(from, pReserve.get(), member); }

void GroupDelay::local_setIntangible(bool bFlag) {
    EnemyGroup::local_setIntangible(bFlag);
    setLiveChildrenIntangible(pReserve.get(), bFlag);
}

// Waiting members count as content, so the group does not become empty between two batches while
// the reserve still holds someone.
bool GroupDelay::isEmpty() { return !firstChild && !(pReserve && pReserve->firstChild); }

void GroupDelay::tick(double time, double delta) {
    // Waiting members block the wave's end.
    countReserve(pReserve.get());
    // Batches, on the server.
    {
        ServerOnlyBlock server;
        if (server.runs()) {
            timeToNextBatch -= delta;
            // A batch forced by an empty field also draws a fresh delay below, so it restarts the
            // countdown instead of adding a batch to it.
            if (timeToNextBatch <= 0.0 || (bForceSpawnIfEmpty && !firstChild)) {
                // A failed release ends the batch early: with batchCount 5 and three members
                // waiting, three go out.
                for (int32_t i = 0; i < batchCount; ++i)
                    if (!server_releaseFirst(pReserve.get())) break;
                const float r = programRandomFraction();
                // r picks a point in the span: min 2, max 6 and r 0.25 give 2 + 0.25 * 4 = 3. The
                // value replaces the countdown, so time overshot below zero is dropped.
                timeToNextBatch = static_cast<float>(separationDelayMin) +
                                  r * static_cast<float>(separationDelayMax - separationDelayMin);
            }
        }
    }
    // The group's tick, which ticks the members.
    EnemyGroup::tick(time, delta);
}

void GroupDelay::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    doObjectRef(packet, pReserve);
}
