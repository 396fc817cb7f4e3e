#pragma once
// The laser's muzzle: at every shot of its weapon the server traces one ray
// from here along the outlet's heading, damages the nearest enemy circle it
// touches and tells the clients how far the ray went; each client draws that
// laser from its own copy of the ship. The stronger kinds differ only in
// damage, ray width and picture.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/projectiles/BulletOutlet.h"

class Packet;
class PlayerInfo;

class OutletLaser : public BulletOutlet {
    OQA_DECLARE_CLASS();

public:
    // Which laser picture the clients draw (0 to 3).
    int32_t levelIndex = 0;
    // A circle is touched when its centre lies closer than width plus its
    // radius to the ray.
    float width = 4.0f;
    // Radians from the ship's heading.
    float angleOffset = 0.0f;

    OutletLaser();
    ~OutletLaser() override = default;

    // The base tick, then the heading follows the ship.
    void tick(double time, double delta) override;
    // The Bullet state, then angleOffset as a half; a peer's non-finite
    // offset is malformed.
    void netSerializeState(Packet& packet) override;

    // Sender of local_construct on every peer; z is 0 everywhere.
    void construct(PlayerInfo* owner, const Vector& offset, float z, float newAngleOffset);
    // Owner, offset, angle offset, heading.
    virtual void local_construct(ReceivedPacket* from, PlayerInfo* owner, Vector offset, float newAngleOffset);
    // Server: one ray. The nearest hit takes the damage; the clients draw
    // the ray to it, or as long as the play field is high on a miss. One
    // shot fired either way. Nothing without a ship.
    virtual void server_onFire();
    // Clients: one shot fired and the laser picture of that length from this
    // client's muzzle. A peer's non-finite length or angle is malformed.
    virtual void local_createLaserEffect(ReceivedPacket* from, bool bHit, float length, float impactAngle);
};
