#pragma once
// An enemy whose look steps through equal damage stages as its hit points
// fall; the player who causes a new stage may earn points for it.
#include <cstdint>

#include "game/enemies/Enemy.h"

class EnemyDamageStage : public Enemy {
    OQA_DECLARE_CLASS();

public:
    // Set by each subclass's constructor; at least 1 when a stage is computed.
    int32_t classprop_numDamageStages = 0;
    // Before the difficulty factor; 0 or less awards nothing.
    int32_t pointsPerStage = 0;
    // Hit points of the undamaged enemy.
    int32_t maxHitPoints = 0;
    // 0 (undamaged) to classprop_numDamageStages - 1.
    int32_t damageStage = 0;

    // Shows damageStage; nothing here.
    virtual void showDamageStage() {}
    // A newly reached stage; nothing here.
    virtual void onDamageStageChanged() {}

    // damageStage from hitPoints. Fewer than one stage (the bare class, made
    // by a packet) refuses from's packet; this program's own (NULL), fatal.
    void calcDamageStage(ReceivedPacket* from);

    // Enemy's, then unless the hit killed: the stage, its points and hooks.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // Enemy's state, then maxHitPoints.
    void netSerializeState(Packet& packet) override;
    // Enemy's, then the stage is computed and shown.
    void netPostReplicate() override;
    // The bare class (no stages) refuses from's packet.
    bool acceptsReplicated(ReceivedPacket* from) override;
};
