#pragma once
// The uzi's muzzle at the ship's centre: at every shot of its weapon the
// server scatters one ray within the outlet's spread about the heading,
// denser towards the middle, damages the nearest enemy circle whose centre
// lies within its radius of the ray, and tells the clients where the ray
// ended; they draw a tracer there and a spark at the end.
#include "engine/core/math/Vector.h"
#include "game/projectiles/BulletOutlet.h"

class Packet;
class PlayerInfo;

class OutletUzi : public BulletOutlet {
    OQA_DECLARE_CLASS();

public:
    // Radians from the ship's heading.
    float angleOffset = 0.0f;
    // Full width of the rays' scatter, radians.
    float spread = 0.0f;

    OutletUzi();
    ~OutletUzi() override = default;

    // The base tick, then the heading follows the ship.
    void tick(double time, double delta) override;
    // The Bullet state, then angleOffset and spread as halves; a peer's
    // non-finite value is malformed.
    void netSerializeState(Packet& packet) override;

    // Sender of local_construct on every peer; z is 0 everywhere.
    void construct(PlayerInfo* owner, const Vector& offset, float z, float newAngleOffset, float newSpread);
    virtual void local_construct(ReceivedPacket* from, PlayerInfo* owner, Vector offset, float newAngleOffset,
                                 float newSpread);
    // Server: one scattered ray, from the program-wide generator. The
    // nearest hit takes the damage; the clients draw the ray to it, or as
    // far as the field is high and wide. One shot fired either way. Nothing
    // without a ship.
    virtual void server_onFire();
    // A ray's direction about the heading, from two draws of the program-
    // wide generator: within half the spread either side, the offset the
    // square of the first draw, its side by the second.
    float scatterAngle(float around) const;
    // Clients: one shot fired, the tracer from start to end, and a spark at
    // the end above detail 0. A peer's non-finite point is malformed.
    virtual void local_createUziEffect(ReceivedPacket* from, Vector start, Vector end);
};
