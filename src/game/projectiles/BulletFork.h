#pragma once
// The fork gun's shot: a point that flies straight at 512 units a second and
// dies at its first hit (a circle within its radius plus 8) or when it
// leaves the view; a hit in the frame it leaves still counts. Its hit shows
// no effect.
#include "engine/core/math/Vector.h"
#include "game/projectiles/Bullet.h"

class PlayerInfo;

class BulletFork : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // Added to a target circle's radius in the hit test.
    static constexpr float REACH = 8.0f;

    // Units per second.
    float speed = 512.0f;

    BulletFork();
    ~BulletFork() override = default;

    // Every peer flies. Server: the first enemy circle in reach is hit, then
    // out of view it goes.
    void tick(double time, double delta) override;

    // Sender of local_construct on every peer; z does not travel (0 everywhere).
    void construct(PlayerInfo* owner, const Vector& where, float z, float angle);
    // The owner, then the place and the heading.
    virtual void local_construct(PlayerInfo* owner, Vector where, float angle);
};
