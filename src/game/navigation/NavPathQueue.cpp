/*
 * Chooses a fraction from the owner's place among its siblings, then relies on the inherited step
 * to follow the path. Construction has to come before begin, which reads the first fraction and
 * the spacing.
 */
#include "game/navigation/NavPathQueue.h"

#include "engine/core/io/Packet.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/EnemyLinks.h"
#include "game/framework/GameObject.h"
#include "game/navigation/NavPathQueueRPCs.h"
#include "game/paths/HelperBezierPath.h"

OQA_IMPLEMENT_HASHED_CLASS(NavPathQueue, 0xc61b079c, OQA_PARENT(NavPathPosition), OQA_LINK_FACTORY(NavPathQueue))

void NavPathQueue::netSerializeState(Packet& packet) {
    NavPathPosition::netSerializeState(packet);
    packet.doHalf(&firstFraction);
    packet.doHalf(&fractionSpacing);
}

int NavPathQueue::getQueueIndex() const {
    const GameObject* owner = getOwner();
    if (!owner || !owner->parent) return 0;
    int index = 0;
    for (const BasicLink* child = owner->parent->firstChild; child; child = child->next) {
        // Skipped siblings take up no slot: with a live, a dead and another live child, the last
        // gets index 1.
        if (!isLive(child)) continue;
        if (child == owner) return index;
        ++index;
    }
    return 0;
}

void NavPathQueue::local_begin(ReceivedPacket*, Enemy*, Vector, float) {
    // With first 0.1 and spacing 0.05 the third live sibling gets 0.2. Later losses among the
    // siblings do not move it up.
    fraction = static_cast<float>(getQueueIndex()) * fractionSpacing + firstFraction;
}

void NavPathQueue::local_construct2(HelperBezierPath* path, float first, float spacing) {
    NavPathPosition::local_construct(path, 0.0f);
    firstFraction = first;
    fractionSpacing = spacing;
}
