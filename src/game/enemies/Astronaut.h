#pragma once
// A chicken in a space suit floating along its path: a body, two bending
// limbs and two side pieces that it loses over five damage stages. It
// breathes (squash, stretch and a bob), bends its limbs with its breath,
// jumps back from hits and trembles, fires bursts of green bolts in random
// directions and always drops five food items. Every peer moves it alike; the
// limbs, pieces and effects are each client's own.
#include "engine/gfx/Renderable.h"
#include "fx/InterpolatedVector.h"
#include "game/enemies/EnemyDamageStage.h"

class Astronaut : public EnemyDamageStage {
    OQA_DECLARE_CLASS();

public:
    // Limb strip segments with the detail setting on and off.
    static constexpr int LIMB_SEGMENTS_HIGH = 8;
    static constexpr int LIMB_SEGMENTS_LOW = 4;
    // How far a hit pushes it, times a bullet's impact factor.
    static constexpr float KNOCK_BACK = 6.0f;

    // Drawn in the astronaut's frame; neither replicated nor pickable.
    Renderable body;
    // Each limb owns its bending copy of "astronaut5:8"; the first is mirrored.
    Renderable limbMirrored;
    Renderable limb;
    Renderable pieceA;
    Renderable pieceB;
    // Added to the path position after a hit, easing back to nothing.
    InterpolatedVector knockBack{3, true, 4.0f};
    // 0 to 1: the limbs' tremble after a hit.
    float shake = 0.0f;
    // 0 to 1, one breath a second; the shared one from local_construct.
    float breathPhase = 0.0f;

    // The parts, the enemy's settings; missing pictures are fatal.
    Astronaut();
    ~Astronaut() override = default;

    // Sends the set-up to every peer and runs it here.
    void construct();
    // Hit points, the shared breath phase, two circles.
    void local_construct(ReceivedPacket* from) override;

    // Breathes and bobs on its path with the push; clients pose the limbs.
    void tick(double time, double delta) override;
    // Limbs, pieces, then the body over them, then the enemy.
    void render() override;
    // The parts follow the astronaut's frame.
    void updateVisuals() override;

    // The stage's body and pieces.
    void showDamageStage() override;
    // Clients: the new stage's debris and sound only.
    void onDamageStageChanged() override;
    // A push away from the hit and a pluck unless it killed; the shake.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // Points and drops; clients: debris, feathers, a bang, a camera shake.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // One green bolt in a shared random direction.
    void local_attack(ReceivedPacket* from, const Vector& position, int32_t attackType) override;

    // The limbs' sweep for a breath phase and a shake at a time.
    static float limbAngle(float phase, float shakeAmount, double time);
    // The body, pieceA and pieceB picture names of a stage (0 to 4).
    static void stageSkinNames(int32_t stage, const wchar_t** bodyName, const wchar_t** pieceAName,
                               const wchar_t** pieceBName);

private:
    // The matrix the parts take: the astronaut's frame without its own skin's origin.
    Matrix partsMatrix();
};
