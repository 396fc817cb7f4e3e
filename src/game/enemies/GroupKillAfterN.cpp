/*
 * Counts the deaths of members and, once numberN is reached, has the server send a death to each
 * live member left.
 */
#include "game/enemies/GroupKillAfterN.h"

#include "engine/core/io/Packet.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupKillAfterNRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(GroupKillAfterN, 0xc52aa418u, OQA_PARENT(EnemyGroup), OQA_LINK_FACTORY(GroupKillAfterN))

GroupKillAfterN::GroupKillAfterN() { bKillOrderBonus = false; }

void GroupKillAfterN::local_construct(ReceivedPacket* from, int32_t n) {
    Enemy::local_construct(from);
    numberN = n;
}

void GroupKillAfterN::onMemberDeath(Enemy* member) {
    EnemyGroup::onMemberDeath(member);
    ++killCount;
}

void GroupKillAfterN::tick(double time, double delta) {
    {
        ServerOnlyBlock server;
        // killCount is not reset, so the test stays true and a member that joins later dies on the
        // next server tick. A numberN of 0 holds from the first tick.
        if (server.runs() && killCount >= numberN) {
            for (BasicLink* link = firstChild; link;) {
                // The next link is read before the send, because a death may take the member out
                // of the list.
                BasicLink* following = link->next;
                if (isLive(link))
                    if (Enemy* member = dynamic_cast<Enemy*>(static_cast<OqaBase*>(link)))
                        EnemyOnDeathRPC::send(member, nullptr);
                link = following;
            }
        }
    }
    EnemyGroup::tick(time, delta);
}

void GroupKillAfterN::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    packet.doInt(&numberN);
    packet.doInt(&killCount);
}
