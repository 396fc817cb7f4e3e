#pragma once
// A grenade: thrown upwards in a direction every peer draws alike, it falls
// under gravity, spins, bounces off the sides of the view and off the ground
// (halving its speed there) and explodes once a ground bounce has grown weak
// or when it touches the players' side. Only the server bounces it: clients
// fly the same motion and take its place and velocity at each bounce. The
// explosion hurts the first player-side circle within its reach.
#include "engine/core/math/Vector.h"
#include "game/projectiles/Bullet.h"

class Packet;

class BulletGrenade : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // World units per second squared (y up).
    Vector acceleration{0.0f, -256.0f, 0.0f};
    // World units per second.
    Vector velocity;
    // Radians per second about z; this peer's own.
    float spinRate = 0.0f;
    float spinAngle = 0.0f;

    // The skin "specialForcesLimbs:3", a random spin.
    BulletGrenade();
    ~BulletGrenade() override = default;

    // Every peer flies. Server: walls, ground and the players' side.
    void tick(double time, double delta) override;
    // GameObject's state, then the velocity (x, y) as halves. A peer's
    // non-finite velocity marks the packet malformed.
    void netSerializeState(Packet& packet) override;

    // Sender of local_construct on every peer; z does not travel.
    void construct(const Vector& where, float z);
    // No owner, place, and a launch upwards at 100 to 300 units a second,
    // both drawn from the generator every peer shares.
    virtual void local_construct(ReceivedPacket* from, Vector where);
    // Sender and handler, from the server: the place and velocity of a
    // bounce; clients hear it, the lower the slower.
    void bounce(const Vector& where, float z, const Vector& newVelocity, float velocityZ);
    void local_bounce(ReceivedPacket* from, Vector where, Vector newVelocity);
    // Sender and handler, from the server: the server hurts the first live
    // circle within reach and removes the grenade; clients show and hear it.
    void explode(const Vector& where, float z);
    void local_explode(ReceivedPacket* from, Vector where);

private:
    void server_tick();
};
