#pragma once
// The ion gun's shot: a point that starts slowly and speeds up, flies
// straight and dies at its first hit or when it leaves the view. Out of view
// it tests nothing in that frame. With high detail its hit throws sparks.
// Its speed travels in the state, as it grows in flight.
#include "engine/core/math/Vector.h"
#include "game/projectiles/Bullet.h"

class Packet;
class PlayerInfo;

class BulletIon : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // Added to a target circle's radius in the hit test.
    float hitRadius = 6.0f;
    // Units per second squared.
    float acceleration = 384.0f;
    // Units per second; grows in flight.
    float speed = 128.0f;

    BulletIon();
    ~BulletIon() override = default;

    // Every peer: faster, then on. Server: gone out of view, else the first
    // enemy circle in reach is hit.
    void tick(double time, double delta) override;
    // GameObject's state, then the speed as a raw float (a peer's
    // non-finite speed is malformed).
    void netSerializeState(Packet& packet) override;
    // The hit, then its sparks on a client with high detail.
    void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) override;

    // Sender of local_construct on every peer; z does not travel (0 everywhere).
    void construct(PlayerInfo* owner, const Vector& where, float z, float angle);
    // The owner, then the place and the heading.
    virtual void local_construct(PlayerInfo* owner, Vector where, float angle);
};
