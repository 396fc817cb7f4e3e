#pragma once
// A group with hit points of its own whose appearance steps through equal
// damage stages as they fall (boss bodies). No points for a stage.
#include <cstdint>

#include "game/enemies/EnemyGroup.h"

class EnemyGroupDamageStage : public EnemyGroup {
    OQA_DECLARE_CLASS();

public:
    // Set by each subclass's constructor; at least 1 when a stage is computed.
    int32_t classprop_numDamageStages = 0;
    int32_t maxHitPoints = 0;
    int32_t damageStage = 0;

    EnemyGroupDamageStage() = default;
    ~EnemyGroupDamageStage() override = default;

    // Subclass hooks; nothing here.
    virtual void showDamageStage() {}
    virtual void onDamageStageChanged() {}

    // damageStage from hitPoints. Fewer than one stage (the bare class, made
    // by a packet) refuses from's packet; this program's own (NULL), fatal.
    void calcDamageStage(ReceivedPacket* from);
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // Enemy's state, then maxHitPoints.
    void netSerializeState(Packet& packet) override;
    // Enemy's hook, then the stage computed and shown.
    void netPostReplicate() override;
    // The bare class (no stages) refuses from's packet.
    bool acceptsReplicated(ReceivedPacket* from) override;
};
