#pragma once
// A tough underwater drifter that never attacks: its body is drawn on a
// small lattice that pulses, its tentacles on a second lattice that ripples.
// The animation runs on the clients only and never travels; each client
// starts at a phase of its own.
#include "engine/gfx/Renderable.h"
#include "game/enemies/Enemy.h"

class MeshSkin;

class Jellyfish : public Enemy {
    OQA_DECLARE_CLASS();

public:
    // Body lattice: columns, rows; tentacle lattice the same columns, six rows.
    static constexpr int32_t BODY_COLUMNS = 6;
    static constexpr int32_t BODY_ROWS = 3;
    static constexpr int32_t TENTACLE_ROWS = 6;
    // Pulses per second.
    static constexpr float PULSE_RATE = 0.25f;

    // Drawn before the body and placed on it each animation step; no UID.
    Renderable tentacles;
    // 0 <= phase < 1; the server keeps 0.
    float phase = 0.0f;

    // Both lattices, key glow 200, 7000 points, an atom and a gift each at 1
    // in 30; clients draw their phase from the program-wide generator; then
    // one animation step.
    Jellyfish();
    ~Jellyfish() override = default;

    // Sends the set-up to every peer and runs it here.
    void construct();
    // Enemy's set-up, 2000 hit points and one circle of 25.
    virtual void local_construct(ReceivedPacket* from);
    // Follows the navigator; clients advance the phase and animate.
    void tick(double time, double delta) override;
    // On clients the body and tentacles of this peer's phase, where it stands.
    void updateLook() override;
    // The tentacles, then the body.
    void render() override;
    // Clients: a squish for a hit that did not kill.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // Clients: 50 white bubbles and an underwater bang.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;

    // Shapes both lattices for the current phase and places the tentacles.
    void animate();
    MeshSkin* body() const;
    MeshSkin* tentacleMesh() const;
    // x - floor(x): in [0, 1) also for negative x.
    static float wrapFraction(float x);
};
