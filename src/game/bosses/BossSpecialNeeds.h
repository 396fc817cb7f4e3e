#pragma once
// The special-needs boss's body: one bobbing figure with a wobbling belly, a
// head that runs through its frames and back once a second, two bending
// limbs that bend the same way and two swinging limbs, and four hit circles.
// A hit makes it flinch, sheds feathers and plays a pluck unless it killed;
// its death clears every enemy bullet in play and drops a gift and foods.
#include <cstdint>

#include "game/bosses/BossFigure.h"
#include "game/enemies/Enemy.h"

class BossSpecialNeeds : public Enemy {
    OQA_DECLARE_CLASS();

public:
    // The hyper gun, the plasma beam and the swarm missiles do 0.85 times,
    // the corn shots 1.25 times.
    static constexpr int32_t RESISTANT_MASK = 8;
    static constexpr int32_t VULNERABLE_MASK = 128;

    float bodyScale = 1.0f;
    // Set by the fight classes.
    int32_t startHitPoints = 0;
    BossFigure figure;
    float headPhase = 0.0f;
    float hurtLevel = 0.0f;
    double lastFeatherTime = 0.0;
    float bobPhase = 0.0f;

    BossSpecialNeeds();
    ~BossSpecialNeeds() override = default;

    void construct();
    // Every peer: the enemy's set-up, the hit points, the shared bob phase,
    // the four circles.
    void local_construct() override;

    void tick(double time, double delta) override;
    // Limbs, body, belly, head, then the enemy.
    void render() override;
    void updateVisuals() override;
    // The enemy's state, then the bob phase as a half (any finite value:
    // the tick wraps it).
    void netSerializeState(Packet& packet) override;
    void local_onDamageTaken(GameObject* attacker, bool bDead, const Vector& hitPosition) override;
    void local_onDeath(GameObject* killer) override;
};
