#pragma once
// What the two barrier kinds share: a shot-soaking enemy, not counted, with
// capped hits, placed by its navigator with a (bent) picture's turn, and
// maybe tied to an anchor enemy whose end makes it vanish.
//
// Not a registered class: each kind registers itself with EnemyDamageStage
// as its parent and declares its own records, which name these handlers.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/enemies/EnemyDamageStage.h"

class BasicLink;

class BarrierBase : public EnemyDamageStage {
public:
    int32_t baseHitPoints = 0;
    float impactPitchOffset = 0.0f;
    ObjectRef<Enemy> anchor{this};
    // An anchor was given at construction.
    bool bAnchored = false;
    // Total bend of the picture (0: straight) and the turn added to the facing.
    float bendAngle = 0.0f;
    float angleOffset = 0.0f;

    ~BarrierBase() override;

    // Follows the navigator; the server makes an anchored barrier whose
    // anchor is gone vanish.
    void tick(double time, double delta) override;
    // The kind's parts placed on the barrier where it stands.
    void updateLook() override;
    // The damage stages' state, then anchor, anchored bit, bend and offset.
    void netSerializeState(Packet& packet) override;
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    void local_vanish() override;

    // Anchor, hit points of the planet times the factor, scale, bend, offset.
    virtual void local_construct(ReceivedPacket* from, Enemy* newAnchor, float hitPointFactor, float newScale,
                                 float newBendAngle, float newAngleOffset);

protected:
    // Not counted, capped hits, no points per stage, no picture yet; the
    // kind sets its number of stages.
    BarrierBase();

    // After the navigator placed the barrier, with its facing; nothing here.
    virtual void placeAfterMove(float facing);
    // Sends the kind's vanish record.
    virtual void sendVanish() = 0;
    // The kind's cloud of a destroyed barrier at scale s (clients only).
    virtual BasicLink* newDeathCloud(float s) const = 0;
};
