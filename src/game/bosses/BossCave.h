#pragma once
// The cave boss's body: a soft creature drawn as an 8 x 8 lattice over its
// picture. Presenting peers run waves along it while it moves and let rings
// ripple out from the middle of its top edge; its engine hums. Four equal
// damage stages, each change dropping a gift on every peer alike; a hit
// squishes unless it killed; its death clears every enemy bullet in play,
// and the server drops a satellite where it died.
#include <cstdint>

#include "engine/core/object/OqaBase.h"
#include "game/effects/LoopingSound.h"
#include "game/enemies/EnemyGroupDamageStage.h"
#include "game/vocabulary/DamageType.h"

class MeshSkin;
class Quad;

class BossCave : public EnemyGroupDamageStage {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t DAMAGE_STAGES = 4;
    static constexpr int32_t POINTS = 120000;
    static constexpr int32_t BODY_KNOTS = 8;
    // The crazy beam's bit: 1.25 times.
    static constexpr int32_t VULNERABLE_MASK = DAMAGE_CRAZY;
    static constexpr int32_t COINS = 20;
    // A pulse starts after this many seconds of moving.
    static constexpr double PULSE_GAP = 1.0;

    LoopingSound engineSound;
    // New pulses run from the far end of the body.
    bool bPulsesReversed = false;
    // Seconds since the last pulse.
    double pulseTimer = 0.0;
    // The rings' phase, 0 <= phase < 1.
    float wavePhase = 0.0f;
    const Quad* pBodyQuad = nullptr;
    // The live pulses, this peer's own.
    OqaBase pulses;

    // "bossCave:0" on its lattice; counts in the statistics, blocks the
    // wave end, lives on without members, carries twenty coins.
    BossCave();
    ~BossCave() override = default;

    void construct();
    // Every peer: the enemy's set-up, then the two circles.
    void local_construct(ReceivedPacket* from) override;

    // The group's tick; presenting peers pulse and reshape the body and pan the hum.
    void tick(double time, double delta) override;
    // Presenting peers: the hum starts, fading in over a second (not again
    // at a later state copy).
    void netPostReplicate() override;
    // The stages; presenting peers squish unless the hit killed.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // The enemy's death, the hum's fade, every enemy bullet gone, the server's satellite;
    // presenting peers: debris, a bang and a shake.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // Every peer, from the shared generator: a gift.
    void onDamageStageChanged() override;

    MeshSkin* bodyMesh() const;
    // Moves the pulses on by the frame (a new one after every second of
    // moving) and deletes the finished ones.
    void advancePulses(double delta, bool bMoving);
    // Lays the lattice out for the live pulses and wavePhase.
    void shapeBody();
    int32_t livePulses() const;
};
