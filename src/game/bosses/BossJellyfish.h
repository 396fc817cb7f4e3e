#pragma once
// The jellyfish boss's body: a bell drawn on a 6 x 3 lattice along which two
// bulges run half a cycle apart (clients only), an engine hum, a parts
// container that holds its tentacles (each drawn beneath the bell in the
// boss's frame), a large hit circle and a small one that takes 1.25 times
// the damage. A hit squishes unless it killed; its death clears every enemy
// bullet in play, and the server drops a satellite where it died.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Matrix.h"
#include "engine/gfx/Renderable.h"
#include "game/effects/LoopingSound.h"
#include "game/enemies/EnemyGroup.h"
#include "game/vocabulary/DamageType.h"

class MeshSkin;

class BossJellyfish : public EnemyGroup {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t BODY_COLUMNS = 6;
    static constexpr int32_t BODY_ROWS = 3;
    static constexpr int32_t POINTS = 100000;
    // The lightning beam's bit: 1.25 times.
    static constexpr int32_t VULNERABLE_MASK = DAMAGE_LIGHTNING;
    // Pulse cycles per second.
    static constexpr float PULSE_RATE = 0.25f;

    // A plain object under the boss holding the tentacles; a peer naming an
    // object of any other class is malformed.
    ObjectRef<OqaBase> pParts{this};
    LoopingSound engineSound;
    // Owns the bell's lattice; drawn in the boss's frame.
    Renderable body;
    // 0 <= phase < 1; advanced on clients only, never sent.
    float pulsePhase = 0.0f;

    // Counts in the statistics, blocks the wave end and lives on without
    // members; an atom and ten coins; the bell's lattice.
    BossJellyfish();
    ~BossJellyfish() override;

    void construct();
    // Every peer: the enemy's set-up, the parts container, the two circles.
    void local_construct(ReceivedPacket* from) override;

    // The parts take the boss's frame, then the group's tick; clients pulse
    // the bell and pan the hum.
    void tick(double time, double delta) override;
    // The parts on the boss where it stands; on clients the bell, shaped
    // for this peer's phase.
    void updateLook() override;
    // The children (the tentacles beneath), then the bell.
    void render() override;
    // The enemy's state, then the parts container.
    void netSerializeState(Packet& packet) override;
    // Clients: the hum starts, fading in over a second (not again at a later
    // state copy).
    void netPostReplicate() override;
    // Clients: a squish at the hit unless it killed.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // The enemy's death, the hum's fade, every enemy bullet gone, the server's satellite;
    // clients: debris, bubbles, a bang and a shake.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;

    // The boss's own transform after its extra matrix (no skin origin).
    Matrix worldMatrix();
    MeshSkin* bodyMesh() const;
    // Shapes the bell for pulsePhase.
    void pulse();
    // The parts take the boss's frame.
    void carryParts();
    // Clients: the bell on the boss, shaped for this peer's phase.
    void showBody();
    // x - floor(x), kept below 1.
    static float wrapUnit(float x);
};
