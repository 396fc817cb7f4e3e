#pragma once
// The neutron gun's shot: a point that flies straight at its kind's constant
// speed and dies at its first hit or when it leaves the view; a hit in the
// frame it leaves still counts. With high detail its hit lets off a green
// puff.
#include "engine/core/math/Vector.h"
#include "game/projectiles/Bullet.h"

class PlayerInfo;

class BulletNeutron : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // Added to a target circle's radius in the hit test.
    float hitRadius = 3.0f;
    // Units per second.
    float speed = 512.0f;

    BulletNeutron();
    ~BulletNeutron() override = default;

    // Every peer flies. Server: the first enemy circle in reach is hit, then
    // out of view it goes.
    void tick(double time, double delta) override;
    // The hit, then its puff on a client with high detail.
    void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) override;

    // Sender of local_construct on every peer; z does not travel (0 everywhere).
    void construct(PlayerInfo* owner, const Vector& where, float z, float angle);
    // The owner, then the place and the heading.
    virtual void local_construct(PlayerInfo* owner, Vector where, float angle);
};
