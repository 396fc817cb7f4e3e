#pragma once
// An armoured spherical ship flying its path on three exhausts (two small
// ones blowing outward, a large one straight back). It fires three bolts at
// once, a third of a turn apart in a shared random rotation, shows three
// damage pictures, sheds scrap at each new stage and bursts into flaming
// debris and sparks. The exhausts and effects are each client's own.
#include "game/effects/ExhaustEmitter.h"
#include "game/enemies/EnemyDamageStage.h"

class SphereShip5 : public EnemyDamageStage {
    OQA_DECLARE_CLASS();

public:
    // Where an exhaust sits on the ship and which way it blows, relative to
    // the facing.
    struct Mount {
        float x, y;
        float direction;
    };
    static const Mount MOUNTS[3];

    // Drawn behind the body, behind it, and over it.
    ExhaustEmitter exhaustA{10};
    ExhaustEmitter exhaustB{10};
    ExhaustEmitter exhaustMain{20};

    // The exhausts and the enemy's settings.
    SphereShip5();
    ~SphereShip5() override = default;

    // Sends the set-up to every peer and runs it here.
    void construct();
    // Hit points and the circle.
    void local_construct(ReceivedPacket* from) override;

    // Flies its path; clients place and run the exhausts.
    void tick(double time, double delta) override;
    // Two exhausts, the body, the main exhaust.
    void render() override;

    // The stage's frame of "sphereship5".
    void showDamageStage() override;
    // Clients: scrap and a clang.
    void onDamageStageChanged() override;
    // Clients: an iron impact, also for the lethal hit.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // Points and drops; clients: flaming debris, sparks, a bang.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // Three bolts a third of a turn apart.
    void local_attack(ReceivedPacket* from, const Vector& position, int32_t attackType) override;

    // The exhaust of a mount index, 0 to 2.
    ExhaustEmitter& exhaust(int index);
};
