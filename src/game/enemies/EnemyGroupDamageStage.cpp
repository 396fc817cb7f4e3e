#include "game/enemies/EnemyGroupDamageStage.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/net/ReceivedPacket.h"
#include "game/enemies/DamageStageRule.h"
#include "game/enemies/EnemyGroupDamageStageRPCs.h"

// Registered with EnemyGroup, its real base, as parent: class checks on a
// group (a member's group, an addMember target) then accept the boss bodies.
OQA_IMPLEMENT_HASHED_CLASS(EnemyGroupDamageStage, 0x972b4fdeu, OQA_PARENT(EnemyGroup),
                           OQA_LINK_FACTORY(EnemyGroupDamageStage))

void EnemyGroupDamageStage::calcDamageStage(ReceivedPacket* from) {
    if (classprop_numDamageStages < 1) {
        // Only the bare class has none; a packet that made one is refused.
        if (ReceivedPacket::refuse(from, L"a damage-stage group without stages")) return;
        oqaAssertFailed(L"Assertion failed.", "classprop_numDamageStages>0", "calcDamageStage", __FILE__, __LINE__);
    }
    damageStage = DamageStageRule::stageFor(classprop_numDamageStages, maxHitPoints, hitPoints);
}

void EnemyGroupDamageStage::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                                                const Vector& hitPosition) {
    Enemy::local_onDamageTaken(from, attacker, bDead, hitPosition);
    if (bDead) return;
    const int32_t previous = damageStage;
    calcDamageStage(from);
    if (damageStage != previous) onDamageStageChanged();
    showDamageStage();
}

void EnemyGroupDamageStage::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    packet.doInt(&maxHitPoints);
}

void EnemyGroupDamageStage::netPostReplicate() {
    Enemy::netPostReplicate();
    calcDamageStage(nullptr);
    showDamageStage();
}

bool EnemyGroupDamageStage::acceptsReplicated(ReceivedPacket* from) {
    if (!EnemyGroup::acceptsReplicated(from)) return false;
    return classprop_numDamageStages >= 1 || !ReceivedPacket::refuse(from, L"a damage-stage group without stages");
}
