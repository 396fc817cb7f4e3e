#pragma once
// A floating corn cob no weapon can hurt: every hit pushes and spins it, it
// bounces off the edges of the play field, heats up and reddens near the top,
// cools near the bottom, and once fully heated pops into 32 popcorn pieces
// for the player who hit it last. Every peer moves it alike; the server sends
// the motion after each bounce or push.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "game/enemies/Enemy.h"

class PlayerInfo;

class Corn : public Enemy {
    OQA_DECLARE_CLASS();

public:
    // Where the cob really is; the drawn position adds the shake.
    Vector cornPosition;
    // Units per second.
    Vector velocity;
    // Radians per second about z.
    float spin = 0.0f;
    // Heat gained or lost per second in the top or bottom fifth.
    float heatRate = 0.0f;
    // 0 to 1.
    float heat = 0.0f;
    // 0 to 1, four cycles a second; this peer's own.
    float shakePhase = 0.0f;
    // The player whose shot hit it last.
    ObjectRef<PlayerInfo> lastHitter{this};

    // Slowest and fastest speed after a push.
    static constexpr float MIN_SPEED = 75.0f;
    static constexpr float MAX_SPEED = 256.0f;
    // Least vertical speed of a cob in the bottom fifth after a motion update.
    static constexpr float MIN_BOTTOM_SPEED_Y = 10.0f;

    // "corn:0", immune to every damage type but 0x100, 10000 points.
    Corn();
    ~Corn() override = default;

    // Sends the set-up to every peer and runs it here.
    void construct(const Vector& where, float speed, float newHeading, float newScale, float newHeatRate);
    // Hit points, heading and speed, a random turn and spin, four circles.
    virtual void local_construct(ReceivedPacket* from, Vector where, float speed, float newHeading, float newScale,
                                 float newHeatRate);
    // Clients: the server's motion after a bounce or a push.
    void local_setMotion(ReceivedPacket* from, Vector where, Vector newVelocity, float newRotation, float newSpin);
    // Every peer: the heat's damage through the first circle.
    void local_overheat(ReceivedPacket* from);

    // Moves, heats, turns, shakes, reddens; the server bounces and overheats.
    void tick(double time, double delta) override;
    // Enemy's state, last hitter, position, velocity, spin, heat rate, heat.
    void netSerializeState(Packet& packet) override;
    // Names the shooter's player; the server pushes and spins; clients thump.
    void local_onZeroDamageTaken(ReceivedPacket* from, GameObject* attacker, const Vector& hitPosition) override;
    // Points, 32 popcorn pieces; clients flash, ring and pop. Once: a
    // host's repeated call pops nothing more.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;

    // The colour at a heat: white to red per channel.
    static uint32_t colourAt(float heat);
    // A pushed velocity brought within [MIN_SPEED, MAX_SPEED].
    static Vector clampSpeed(const Vector& v);
    // The vertical floor of a cob at height y in a field of that bottom and height.
    static Vector floorBottomSpeed(const Vector& v, float y, float bottom, float height);

    // Server: a push or bounce changed the motion since it was last sent.
    bool bMotionPending = false;

private:
    // local_onDeath has run.
    bool bPopped = false;

    // Server, before the tick moves the cob: bounces, the motion when it
    // changed, the overheat.
    void server_decide(const float* rect);
    // Server: the motion as it travels, floored, kept here and sent.
    void server_sendMotion();
};
