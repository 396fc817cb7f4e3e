#pragma once
// The special-forces boss's body: one bobbing figure with a head that runs
// through its frames and back once a second, two bending and two swinging
// limbs and three hit circles. A hit makes it flinch (the head holds its
// last frame, the limbs tremble, for half a second), sheds feathers and
// plays a pluck unless it killed; its death clears every enemy bullet in
// play and drops a gift and foods.
#include <cstdint>

#include "game/bosses/BossFigure.h"
#include "game/enemies/Enemy.h"

class BossSpecialForces : public Enemy {
    OQA_DECLARE_CLASS();

public:
    // The crazy beam does 0.85 times, the lightning beam 1.25 times.
    static constexpr int32_t RESISTANT_MASK = 16;
    static constexpr int32_t VULNERABLE_MASK = 4;
    static constexpr float BOB_SOUND_MARK_1 = 0.1f;
    static constexpr float BOB_SOUND_MARK_2 = 0.6f;

    float bodyScale = 1.0f;
    // Set by the fight classes.
    int32_t startHitPoints = 0;
    BossFigure figure;
    float headPhase = 0.0f;
    // 1 after a hit, down to 0 within half a second.
    float hurtLevel = 0.0f;
    // Wall-clock time of the last feather burst.
    double lastFeatherTime = 0.0;
    float bobPhase = 0.0f;

    BossSpecialForces();
    ~BossSpecialForces() override = default;

    void construct();
    // Every peer: the enemy's set-up, the hit points, orientation 2, the
    // shared bob phase, the three circles.
    void local_construct() override;

    void tick(double time, double delta) override;
    // Limbs, body, head, then the enemy.
    void render() override;
    void updateVisuals() override;
    // The enemy's state, then the bob phase as a half (any finite value:
    // the tick wraps it).
    void netSerializeState(Packet& packet) override;
    void local_onDamageTaken(GameObject* attacker, bool bDead, const Vector& hitPosition) override;
    void local_onDeath(GameObject* killer) override;
};
