#pragma once
// The coop boss's body: it stands where its level puts it, squashes and
// stretches like jelly at every hit and every spawn, and has five equal
// damage stages; each stage change drops a gift and a power-up on every
// peer alike, the change to stage 2 also a satellite. Its death clears
// every enemy bullet (its force field too) and takes its brood with it: the
// chicks, chickens and fireworks it spawns are its children.
#include <cstdint>

#include "game/enemies/EnemyGroupDamageStage.h"
#include "game/vocabulary/DamageType.h"

class BossCoop : public EnemyGroupDamageStage {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t DAMAGE_STAGES = 5;
    static constexpr int32_t POINTS = 300000;
    // The corn shots do 0.85 times, the machine gun's 1.25 times.
    static constexpr int32_t RESISTANT_MASK = DAMAGE_CORN;
    static constexpr int32_t VULNERABLE_MASK = DAMAGE_BULLET;
    // The stage whose start also drops a satellite.
    static constexpr int32_t SATELLITE_STAGE = 2;

    // Squash-and-stretch strength: 1 after a hit or a spawn, down to 0 in
    // half a second (presentation only, never sent).
    float wobble = 0.0f;

    // "bossCoop:0"; blocks the wave end, counts in the statistics, lives on
    // without members, carries one atom.
    BossCoop();
    ~BossCoop() override = default;

    // Sender of local_construct on every peer.
    void construct();
    // Every peer: the enemy's set-up, then the two hit circles.
    void local_construct(ReceivedPacket* from) override;

    // The group's tick, then the wobble dies away (presentation).
    void tick(double time, double delta) override;
    // The damage stages; every hit (the lethal one too) restarts the wobble
    // and cracks a yolk (presentation).
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // The enemy's death, every enemy bullet gone, the server's satellite,
    // then the blast (presentation).
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // Every peer, with the shared generator: a gift, a power-up and, at
    // stage 2, a satellite at the middle of the bottom edge.
    void onDamageStageChanged() override;

    // The body's vertical stretch s at a wobble (its width is 1 / s).
    static float stretchAt(float wobble);
};
