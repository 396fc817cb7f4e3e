#pragma once
// One tentacle of the jellyfish boss: a 16 x 3 lattice laid along a cubic
// curve from its base, bent by three eased values (the second control point,
// the tip's direction and distance) and a slow wiggle. It is never hit and
// fires bolts from a fixed point, half its picture's width ahead of its
// base, whatever its bend. The boss hands it its frame as the extra matrix.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "fx/InterpolatedValue.h"
#include "fx/InterpolatedVector.h"
#include "game/enemies/Enemy.h"

class MeshSkin;
class Quad;

class BossJellyfishTentacle : public Enemy {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t COLUMNS = 16;
    static constexpr int32_t ROWS = 3;
    static constexpr float BOLT_SPEED = 256.0f;
    static constexpr uint32_t BOLT_COLOUR = 0xffff0000u;
    static constexpr float WIGGLE_RATE = 2.0f;
    static constexpr float WIGGLE_BEND = 0.5f;
    static constexpr float WIGGLE_REACH = 20.0f;

    Quad* pQuad = nullptr;
    InterpolatedVector reachPoint{6, true, 1.0f};
    InterpolatedValue tipAngle{6, true, false, 1.0f};
    InterpolatedValue tipRadius{6, true, false, 1.0f};
    float baseAngle = 0.0f;
    // 0 <= phase < 2 pi.
    float wigglePhase = 0.0f;

    // The lattice, at rest: reach (-3L, 0), tip angle pi, tip radius L.
    BossJellyfishTentacle();
    ~BossJellyfishTentacle() override = default;

    using Enemy::local_construct;
    // Sender of the construct below (offset as halves, z 0; angle a half).
    void construct(const Vector& offset, float angle);
    // Every peer: the enemy's set-up, the base angle, a shared random
    // wiggle phase, the navigator at the offset. A peer's non-finite
    // number is malformed.
    virtual void local_construct(ReceivedPacket* from, Vector offset, float angle);
    // Every peer: the three values ease to the targets in 1/speed seconds.
    // A peer's non-finite number or a speed of 0 or less is malformed.
    void local_reach(ReceivedPacket* from, Vector point, float angle, float radius, float speed);
    // Every peer: one bolt from the position at the angle (mode 1: turned by
    // a shared random amount within pi/8 either way); clients: a flash and a zap.
    void local_attackTentacle(ReceivedPacket* from, Vector position, float angle, int32_t mode);

    // The values, the wiggle and the lattice, then the enemy's tick.
    void tick(double time, double delta) override;
    // The enemy's state, the three values, the base angle and the wiggle
    // phase as halves. A peer's non-finite number is malformed.
    void netSerializeState(Packet& packet) override;

    // L: a third of the picture's width.
    float reachLength() const;
    // (1.5 L, 0) of the tentacle's frame in the world.
    Vector firePoint();
    MeshSkin* lattice() const;
    // Lays the lattice along the current curve.
    void layout();
    // The three values at once at rest: reach (-3L, 0), tip angle pi, tip radius L.
    void rest();
};
