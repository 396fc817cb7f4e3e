#pragma once
// A pollen seed: it grows from nothing over its grow time while it eases to
// its end point in one second, sinks 64 units a second and sways sideways
// the wider the more it has grown. It hurts the first player-side circle it
// touches only once fully grown, and goes on a hit or out of sight. The sway
// comes from the generator every peer shares; its spin is each peer's own.
#include "engine/core/math/Vector.h"
#include "game/projectiles/Bullet.h"

class Packet;

class BulletPollen : public Bullet {
    OQA_DECLARE_CLASS();

public:
    Vector startPoint;
    // Where the eased move ends.
    Vector endPoint;
    // Seconds until full size; hits count only after it.
    double growTime = 0.0;
    // Radians per second of the sideways sway.
    double swayFrequency = 0.0;
    double swayPhase = 0.0;
    // Seconds since construction.
    double age = 0.0;
    // Radians per second about z; this peer's own.
    float spinRate = 0.0f;

    // The skin "bulletPollen:0", a quarter of its bounds for hits, a random
    // start turn and spin.
    BulletPollen();
    ~BulletPollen() override = default;

    // Every peer moves and grows it. Server: removal out of sight, and once
    // grown the first live circle touched.
    void tick(double time, double delta) override;
    // GameObject's state; start and end (x, y), grow time, sway and age as
    // halves. A peer's non-finite number marks the packet malformed.
    void netSerializeState(Packet& packet) override;

    // Sender of local_construct on every peer; z does not travel.
    void construct(const Vector& where, float z, float angle, float distance);
    // Start, end `distance` along the angle, grow time 1, the shared sway.
    // The first tick places it. A peer's non-finite number is malformed.
    virtual void local_construct(ReceivedPacket* from, Vector where, float angle, float distance);
};
