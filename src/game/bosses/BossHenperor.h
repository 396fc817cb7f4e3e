#pragma once
// The Henperor's body: one breathing figure with an apron that flaps four
// times a second, two bending and two swinging limbs, four hit circles, a
// ricochet on every hit but the killing one, and a death that clears every
// enemy bullet in play and drops an atom and foods.
#include <cstdint>

#include "game/bosses/FigureBoss.h"
#include "game/vocabulary/DamageType.h"

class BossHenperor : public FigureBoss {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t HIT_POINTS = 140000;
    // The corn gun's bullets do 0.85 times, the flamethrower's flames 1.25 times.
    static constexpr int32_t RESISTANT_MASK = DAMAGE_CORN;
    static constexpr int32_t VULNERABLE_MASK = DAMAGE_FIRE;
    // Breathing sounds as the phase passes these.
    static constexpr float BREATHE_OUT_MARK = 0.1f;
    static constexpr float BREATHE_IN_MARK = 0.6f;
    // Apron cycles per second.
    static constexpr float APRON_RATE = 4.0f;

    float apronPhase = 0.0f;
    float breathPhase = 0.0f;

    // The parts, the masks, the points and the drops; missing pictures are fatal.
    BossHenperor();
    ~BossHenperor() override = default;

    // Sender of local_construct on every peer.
    void construct();
    // Every peer: the enemy's set-up, the hit points, orientation 2, the
    // shared breath phase, the four circles.
    void local_construct(ReceivedPacket* from) override;

    // Breathes and bobs at the navigator's point; presenting peers bend the
    // limbs, play the breaths and flap the apron.
    void tick(double time, double delta) override;
    // Presenting peers: the limbs at the breath's phase and the apron's frame.
    void updateLook() override;
    // A ricochet unless the hit killed (presentation).
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // Points and drops, every enemy bullet gone, then the blast (presentation).
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;

protected:
    float& figurePhase() override { return breathPhase; }

private:
    // The limbs bent for the breath's cosine c.
    void pose(float c);
};
