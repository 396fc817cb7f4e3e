#pragma once
// A big drifting feather that weapons cannot hurt: every hit pushes and
// spins it, and the first hit shakes loose the floating coin it may hold.
// It drifts straight on and is removed once it has left the play field
// moving away; only damage of type 0x20 kills it.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/enemies/Enemy.h"

class Packet;

class Feather : public Enemy {
    OQA_DECLARE_CLASS();

public:
    // The push of a hit along the line to the hit point, and the slowest drift.
    static constexpr float PUSH = 150.0f;
    static constexpr float MIN_SPEED = 75.0f;

    // Units per second.
    Vector velocity;
    // Radians per second about z.
    float spin = 0.0f;
    // The floating coin's type; 0 none.
    int32_t coinType = 0;

    // "henterpriseCutscene:1", hurt only by type 0x20, 999 points.
    Feather();
    ~Feather() override = default;

    // Sends local_construct to every peer and runs it here.
    void construct(const Vector& where, float speed, float newHeading, float newScale, int32_t newCoinType);
    // Place, drift, a shared random turn and spin, scale, coin, 10 hit
    // points and three circles. A peer's non-finite number is malformed.
    virtual void local_construct(ReceivedPacket* from, Vector where, float speed, float newHeading, float newScale,
                                 int32_t newCoinType);
    // Clients: the server's motion after a push.
    void local_setMotion(ReceivedPacket* from, Vector where, Vector newVelocity, float rotationZ, float newSpin);

    // Drift and turn; the server removes it off screen when moving away.
    void tick(double time, double delta) override;
    // Server: the coin on the first hit, the push; clients: the sound.
    void local_onZeroDamageTaken(ReceivedPacket* from, GameObject* attacker, const Vector& hitPosition) override;
    // Points to the killer's player; clients a grey flare.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // Enemy's state, velocity (x, y halves), spin (half), coin type (varint).
    void netSerializeState(Packet& packet) override;

    // Off the rectangle (left, top, right, bottom) beyond an edge it is not
    // moving back across (a component of 0 counts as moving away).
    static bool isLeaving(const float* rect, const Vector& at, const Vector& velocity);
    // The spin and velocity after a hit at hitPosition by an attacker heading along heading.
    static void push(const Vector& centre, const Vector& hitPosition, float heading, float* spin, Vector* velocity);

private:
    // Server: the floating coin at the feather's place and velocity.
    void server_releaseCoin();
};
