#pragma once
// Base of the muzzles of the ship's hitscan weapons: a bullet that never
// flies, survives its hits and is no shot by being made. The weapon keeps
// its outlets as children and, on the server, asks each for a shot at every
// fire; a hit goes through the Bullet hit path. The outlet's position is an
// offset in the ship's frame, not a place in the world.
#include "engine/core/math/Vector.h"
#include "game/projectiles/Bullet.h"

class CollisionCircle;
class PlayerShip;

class BulletOutlet : public Bullet {
    OQA_DECLARE_CLASS();

public:
    BulletOutlet();
    ~BulletOutlet() override = default;

    // The owning player's ship; NULL without an owner or a ship. Such an
    // outlet (spawned bare by a peer, or outliving its ship) neither shoots
    // nor draws.
    PlayerShip* ownerShip() const;
    // The outlet's offset in the world, by the ship's position and heading.
    Vector muzzleOf(const PlayerShip* ship) const;

protected:
    // heading := angle offset + the ship's heading, with its direction.
    void faceAlong(const PlayerShip* ship, float angleOffset);
    // The server's shot outside the server role is our own bug: fatal
    // "THEROLE->isServer()".
    static void assertServer(const char* function);
    // The nearest enemy circle that a ray from the origin along the angle
    // touches within the length (a centre closer than width plus the radius
    // to the ray), or NULL. Passive circles count; of equal distances the
    // first in list order stays. Gives the distance along the ray to the
    // circle's surface and the impact angle.
    static CollisionCircle* nearestOnRay(const Vector& origin, float angle, float length, float width,
                                         float* outDistance, float* outImpactAngle);
    // One more shot fired in the wave's statistics.
    static void countShot();
};
