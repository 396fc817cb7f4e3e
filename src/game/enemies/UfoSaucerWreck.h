#pragma once
// What a shot-down saucer leaves: its empty hull, still animated, thrown
// along the saucer's up axis and then falling down the screen, spinning ever
// faster and trailing smoke. It can be shot again (1337 points) and
// explodes in green smoke; the server deletes it once it is off screen.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/enemies/Enemy.h"

class Packet;
class Texture;

class UfoSaucerWreck : public Enemy {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t WRECK_HIT_POINTS = 1337;
    static constexpr int32_t WRECK_POINTS = 1337;
    // Fall acceleration at the normal scroll speed, units per second squared.
    static constexpr float FALL_ACCELERATION = 256.0f;
    // Spin acceleration, radians per second.
    static constexpr float SPIN_RATE = 6.0f;
    static constexpr float CIRCLE_RADIUS = 18.0f;
    static constexpr float CIRCLE_OFFSET = 15.0f;
    static constexpr float HULL_CYCLES_PER_SECOND = 8.0f;

    // Seconds since the last smoke puff, and between puffs (clients, detail on).
    double smokeTimer = 0.0;
    double smokeInterval = 0.05;
    // Its frames are the wreck's pictures (the saucer's hull).
    Texture* animTexture = nullptr;
    // 0 to 1; this peer's own.
    float animPhase = 0.0f;
    // Units per second.
    Vector velocity;

    UfoSaucerWreck();
    ~UfoSaucerWreck() override = default;

    // Sends the set-up to every peer and runs it here; position, angle and
    // velocity travel as halves, z and the vertical velocity as 0.
    void construct(const Vector& newPosition, float z, float angle, const Vector& newVelocity,
                   float verticalVelocity);
    // Enemy's set-up, the place and turn, the velocity, 1337 hit points and
    // two circles. A peer's non-finite value is malformed.
    virtual void local_construct(ReceivedPacket* from, Vector newPosition, float z, float angle, Vector newVelocity,
                                 float verticalVelocity);
    using Enemy::local_construct;
    // Falls and spins; the server deletes it off screen; clients animate and smoke.
    void tick(double time, double delta) override;
    // On clients the frame of this peer's phase.
    void updateLook() override;
    // Enemy's state, then the velocity (x, y halves). A peer's non-finite
    // velocity is malformed.
    void netSerializeState(Packet& packet) override;
    // A ricochet on clients unless the hit killed.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // Enemy's death; clients: sparks (detail on), green smoke and a bang.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;

    // The spin one step on: away from 0 by rate * delta, on its own side (0 turns negative).
    static float spinStep(float rz, float delta) { return rz > 0.0f ? rz + SPIN_RATE * delta : rz - SPIN_RATE * delta; }

private:
    // The animation's frame of the phase as the wreck's picture.
    void showFrame();
};
