#pragma once
// The special-forces boss's body: one bobbing figure with a head that runs
// through its frames and back once a second, two bending and two swinging
// limbs and three hit circles. A hit makes it flinch (the head holds its
// last frame, the limbs tremble, for half a second), sheds feathers and
// plays a pluck unless it killed; its death clears every enemy bullet in
// play and drops a gift and foods.
#include <cstdint>

#include "game/bosses/FlinchingFigureBoss.h"
#include "game/vocabulary/DamageType.h"

class BossSpecialForces : public FlinchingFigureBoss {
    OQA_DECLARE_CLASS();

public:
    // The crazy beam does 0.85 times, the lightning beam 1.25 times.
    static constexpr int32_t RESISTANT_MASK = DAMAGE_CRAZY;
    static constexpr int32_t VULNERABLE_MASK = DAMAGE_LIGHTNING;
    static constexpr float BOB_SOUND_MARK_1 = 0.1f;
    static constexpr float BOB_SOUND_MARK_2 = 0.6f;

    BossSpecialForces();
    ~BossSpecialForces() override = default;

    void construct();
    // Every peer: the enemy's set-up, the hit points, orientation 2, the
    // shared bob phase, the three circles.
    void local_construct(ReceivedPacket* from) override;

    void tick(double time, double delta) override;
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
};
