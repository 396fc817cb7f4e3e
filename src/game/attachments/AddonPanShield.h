#pragma once
// A frying pan circling its owner's ship (see OrbitingShield): enemy
// projectiles hit it instead of the ship and it takes no damage. It swings
// through its frames and back once a second. Made only by class ID.
#include "game/attachments/OrbitingShield.h"

class Texture;

class AddonPanShield : public OrbitingShield {
    OQA_DECLARE_CLASS();

public:
    // "fryingPan"; the first frame is shown from the start.
    Texture* frames = nullptr;
    // 0..1, from the program-wide generator.
    float animationPhase = 0.0f;

    AddonPanShield();
    ~AddonPanShield() override = default;

    // The orbit, then on the clients the swing.
    void tick(double time, double delta) override;

    // Handlers of the records in AddonPanShieldRPCs.h: owner and orbit,
    // then a circle of radius 22 at (-14, 0).
    virtual void local_construct(PlayerInfo* owner, float radius, float speed, float offset);

protected:
    float facingOffset() const override;
    void sendOrbitAngle() override;
};
