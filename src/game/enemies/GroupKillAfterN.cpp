#include "game/enemies/GroupKillAfterN.h"

#include "engine/core/io/Packet.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/rpc/RPCRecord.h"

OQA_IMPLEMENT_HASHED_CLASS(GroupKillAfterN, 0xc52aa418u, OQA_PARENT(EnemyGroup), OQA_LINK_FACTORY(GroupKillAfterN))

OQA_RPC(GroupKillAfterNConstructRPC, GroupKillAfterN, local_construct, 0x09915a80u,
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, int32_t);

GroupKillAfterN::GroupKillAfterN() { bKillOrderBonus = false; }

void GroupKillAfterN::construct(int32_t n) { GroupKillAfterNConstructRPC(this, n).call(); }

void GroupKillAfterN::local_construct(int32_t n) {
    Enemy::local_construct();
    numberN = n;
}

void GroupKillAfterN::onMemberDeath(Enemy* member) {
    EnemyGroup::onMemberDeath(member);
    ++killCount;
}

void GroupKillAfterN::tick(double time, double delta) {
    {
        ServerOnlyBlock server;
        if (server.runs() && killCount >= numberN) {
            for (BasicLink* link = firstChild; link;) {
                BasicLink* following = link->next;
                if (isLive(link))
                    if (Enemy* member = dynamic_cast<Enemy*>(static_cast<OqaBase*>(link))) member->onDeath(nullptr);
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
