#pragma once
// Base of the barriers whose picture is a texture frame per damage stage
// (three stages), straight or bent along an arc. Soaks up shots, may be tied
// to an anchor enemy whose end makes it vanish.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/enemies/EnemyDamageStage.h"

class Texture;

class AnchoredBarrier : public EnemyDamageStage {
    OQA_DECLARE_CLASS();

public:
    int32_t baseHitPoints = 0;
    float impactPitchOffset = 0.0f;
    // The frame shown at stage 0.
    int32_t firstFrame = 0;
    // Not owned; set by the concrete class.
    Texture* pFrames = nullptr;
    ObjectRef<Enemy> anchor{this};
    bool bAnchored = false;
    float bendAngle = 0.0f;
    float angleOffset = 0.0f;

    // Not counted, capped hits, three stages.
    AnchoredBarrier();
    ~AnchoredBarrier() override;

    void tick(double time, double delta) override;
    // The damage stages' state, then anchor, anchored bit, bend and offset.
    void netSerializeState(Packet& packet) override;
    void local_onDamageTaken(GameObject* attacker, bool bDead, const Vector& hitPosition) override;
    void local_onDeath(GameObject* killer) override;
    void local_vanish() override;
    // The stage's frame (its bent copy re-textured).
    void showDamageStage() override;

    virtual void local_construct(Enemy* newAnchor, float hitPointFactor, float newScale, float newBendAngle,
                                 float newAngleOffset);
};
