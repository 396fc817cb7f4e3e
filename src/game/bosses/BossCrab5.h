#pragma once
// The crab boss's body: five armour plates drawn in the boss's frame (its
// own renderable has no picture), an engine loop, one hit circle, and five
// equal damage stages. Each new stage breaks a plate, and the server drops
// an atom (odd stages) or a gift (even ones); clients see glass and steam
// burst from the broken plate. Every hit but the lethal one ricochets. Its
// arms are its members and children and ride on its transform. Its death
// clears every enemy bullet in play and ends in a glass explosion.
#include <cstdint>

#include "engine/gfx/Matrix.h"
#include "engine/gfx/Renderable.h"
#include "game/effects/LoopingSound.h"
#include "game/enemies/EnemyGroupDamageStage.h"
#include "game/vocabulary/DamageType.h"

class BossCrab5 : public EnemyGroupDamageStage {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t DAMAGE_STAGES = 5;
    static constexpr int32_t POINTS = 275000;
    static constexpr int PARTS = 5;
    // The corn shots do 0.85 times, the hyper gun's, the swarm's and the
    // plasma's 1.25 times.
    static constexpr int32_t RESISTANT_MASK = DAMAGE_CORN;
    static constexpr int32_t VULNERABLE_MASK = DAMAGE_NEUTRON;
    static constexpr float SCALE = 1.25f;
    static constexpr int32_t COINS = 40;
    // The hit circle in the boss's frame.
    static constexpr float CIRCLE_Y = 20.0f;
    static constexpr float CIRCLE_RADIUS = 100.0f;

    LoopingSound engineSound;
    // The plates, index 0 (the shell, never broken) to 4.
    Renderable bodyParts[PARTS];

    // Five stages, an atom and forty coins carried, counted in the
    // statistics, lives on without members, never blocks the wave's end.
    BossCrab5();
    ~BossCrab5() override;

    // Every peer: the enemy's set-up, then the hit circle.
    void local_construct(ReceivedPacket* from) override;
    // The arms take the boss's frame, then the group's tick; clients move
    // the plates and pan the engine.
    void tick(double time, double delta) override;
    // The arms and, on presenting peers, the plates on the boss where it stands.
    void updateLook() override;
    // The boss and its arms, then the plates in order.
    void render() override;
    // The stage shown, then the engine loop starts (clients; a later state
    // copy does not restart it).
    void netPostReplicate() override;
    // The stages; clients ricochet unless the hit killed.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // The enemy's death, the engine's fade, every enemy bullet gone, the
    // blast (clients).
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // The plates' pictures for the stage.
    void showDamageStage() override;
    // The server's drop, the broken plate's burst (clients) and a shake.
    void onDamageStageChanged() override;

    // The boss's own transform after its extra matrix.
    Matrix worldMatrix();
    // The frame of the plate's picture at the stage ("bossCrab5Body:<frame>").
    static int plateFrame(int part, int32_t stage);

private:
    // The arms take the boss's frame.
    void carryArms();
    // The plates take it, on presenting peers.
    void placePlates();
};
