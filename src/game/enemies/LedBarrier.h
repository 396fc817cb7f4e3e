#pragma once
// Base of the straight barrier segments: one fixed body picture (straight or
// bent along an arc) with a small damage display riding on it, whose frame
// and colour (green through yellow to red) show the damage stage. Soaks up
// shots, may be tied to an anchor enemy whose end makes it vanish.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Renderable.h"
#include "game/enemies/EnemyDamageStage.h"

class Skin;
class Texture;

class LedBarrier : public EnemyDamageStage {
    OQA_DECLARE_CLASS();

public:
    int32_t baseHitPoints = 0;
    float impactPitchOffset = 0.0f;
    // Not owned; set by the concrete class.
    Skin* pBodySkin = nullptr;
    // Size of the display relative to the barrier.
    float ledScale = 1.0f;
    ObjectRef<Enemy> anchor{this};
    // One frame per damage stage; not owned.
    Texture* pLedFrames = nullptr;
    Renderable ledDisplay;
    // An anchor was given at construction.
    bool bAnchored = false;
    // Total bend of the picture (0: straight) and the turn added to the facing.
    float bendAngle = 0.0f;
    float angleOffset = 0.0f;

    // Not counted, capped hits, one stage per frame of "barrier5damageLeds".
    LedBarrier();
    ~LedBarrier() override;

    // Follows the navigator; clients place the display; the server makes an
    // anchored barrier whose anchor is gone vanish.
    void tick(double time, double delta) override;
    // The body, then the display over it.
    void render() override;
    // The damage stages' state, then anchor, anchored bit, bend and offset.
    void netSerializeState(Packet& packet) override;
    void local_onDamageTaken(GameObject* attacker, bool bDead, const Vector& hitPosition) override;
    void local_onDeath(GameObject* killer) override;
    void local_vanish() override;
    // The body (bent copy re-textured) and the display's frame and colour.
    void showDamageStage() override;

    // Anchor, hit points of the planet times the factor, scale, bend, offset.
    virtual void local_construct(Enemy* newAnchor, float hitPointFactor, float newScale, float newBendAngle,
                                 float newAngleOffset);
};
