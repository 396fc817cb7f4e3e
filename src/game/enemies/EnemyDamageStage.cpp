/*
 * Keeps an enemy's damage stage in step with its hit points. A hit goes through Enemy's handler
 * first, then calcDamageStage, then the points and the two hooks. Replication reaches the same
 * calculation through netPostReplicate, but awards no points and does not call
 * onDamageStageChanged.
 */
#include "game/enemies/EnemyDamageStage.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/net/ReceivedPacket.h"
#include "game/enemies/DamageStageRule.h"
#include "game/enemies/EnemyDamageStageRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EnemyDamageStage, hashClassName(L"EnemyDamageStage"), OQA_PARENT(Enemy),
                           OQA_LINK_FACTORY(EnemyDamageStage))

void EnemyDamageStage::calcDamageStage(ReceivedPacket* from) {
    if (classprop_numDamageStages < 1) {
        // Only the bare class has none; a packet that made one is refused.
        if (ReceivedPacket::refuse(from, L"a damage-stage enemy without stages")) return;
    }
    OQA_ASSERT(classprop_numDamageStages>0);
    // After a refusal this line is not reached: damageStage keeps its old value, so the damage
    // handler sees no change.
    damageStage = DamageStageRule::stageFor(classprop_numDamageStages, maxHitPoints, hitPoints);
}

void EnemyDamageStage::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                                           const Vector& hitPosition) {
    Enemy::local_onDamageTaken(from, attacker, bDead, hitPosition);
    // A killing hit changes no stage and shows nothing.
    if (bDead) return;
    // Read before calcDamageStage overwrites it. A hit that jumps from stage 0 to 2 counts as one
    // change and pays pointsPerStage once.
    const int32_t previous = damageStage;
    calcDamageStage(from);
    if (damageStage != previous) {
        if (pointsPerStage > 0 && attacker && attacker->playerOwner)
            PlayerInfoAddScoreRPC::send(attacker->playerOwner.get(), calcFinalPoints(from, pointsPerStage));
        onDamageStageChanged();
    }
    showDamageStage();
}

void EnemyDamageStage::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    // The stage itself is not written here; the receiver derives it again from maxHitPoints.
    packet.doInt(&maxHitPoints);
}

void EnemyDamageStage::netPostReplicate() {
    Enemy::netPostReplicate();
    // There is no packet to refuse at this point, so a class without stages has to be stopped in
    // acceptsReplicated.
    calcDamageStage(nullptr);
    showDamageStage();
}

bool EnemyDamageStage::acceptsReplicated(ReceivedPacket* from) {
    if (!Enemy::acceptsReplicated(from)) return false;
    return classprop_numDamageStages >= 1 || !ReceivedPacket::refuse(from, L"a damage-stage enemy without stages");
}
