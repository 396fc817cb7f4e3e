#pragma once
// The special-needs boss's body: one bobbing figure with a wobbling belly, a
// head that runs through its frames and back once a second, two bending
// limbs that bend the same way and two swinging limbs, and four hit circles.
// A hit makes it flinch, sheds feathers and plays a pluck unless it killed;
// its death clears every enemy bullet in play and drops a gift and foods.
#include <cstdint>

#include "game/bosses/FlinchingFigureBoss.h"
#include "game/vocabulary/DamageType.h"

class BossSpecialNeeds : public FlinchingFigureBoss {
    OQA_DECLARE_CLASS();

public:
    // The hyper gun, the plasma beam and the swarm missiles do 0.85 times,
    // the corn shots 1.25 times.
    static constexpr int32_t RESISTANT_MASK = DAMAGE_NEUTRON;
    static constexpr int32_t VULNERABLE_MASK = DAMAGE_CORN;

    BossSpecialNeeds();
    ~BossSpecialNeeds() override = default;

    void construct();
    // Every peer: the enemy's set-up, the hit points, the shared bob phase,
    // the four circles.
    void local_construct(ReceivedPacket* from) override;

    void tick(double time, double delta) override;
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
};
