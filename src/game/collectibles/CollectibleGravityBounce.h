#pragma once
// The base of the pick-ups that are thrown out and fall: gravity points
// against the scroll direction, so they fall towards the edge the ships
// leave behind. Every peer integrates the motion; the server alone bounces
// bouncing kinds off the side walls, the floor and the scenery's terrain
// (and sends each correction), and removes non-bouncing kinds once they
// fell out of sight.
#include "game/collectibles/Collectible.h"

class CollectibleGravityBounce : public Collectible {
    OQA_DECLARE_CLASS();

public:
    // Which wall is the floor: the direction gravity points.
    enum Orientation { DOWN, LEFT, UP, RIGHT };

    // Bounce off walls and terrain; false: fall through and leave.
    bool bBounce = true;
    // World units per second squared, before the scroll speed factor.
    float gravity = 256.0f;
    Vector velocity;

    // Touch test, gravity and motion; on the server the bounces or removal.
    void tick(double time, double delta) override;
    // Collectible's state, then the velocity (x, y as halves).
    void netSerializeState(Packet& packet) override;

    // Senders of the records in CollectibleGravityBounceRPCs.h.
    void construct(const Vector& newVelocity);
    void setPositionAndVelocity(const Vector& newPosition, const Vector& newVelocity);
    // Handlers.
    virtual void local_construct(Vector newVelocity);
    virtual void local_setPositionAndVelocity(Vector newPosition, Vector newVelocity);

    // Server: the first collision terrain strip of the scenery level that
    // the point is inside and the velocity points into reflects the
    // velocity; true then. Fatal on a client.
    bool checkTerrainBounces(const Vector& point);

    // The gravity direction for a scroll angle, in [0, 2pi), and its floor.
    static float gravityAngle(float scrollAngle);
    static Orientation orientationOf(float gravityAngle);

protected:
    // Inside a construct handler: the shared throw, angle then speed from
    // NetRandom, 100 to 300 units per second in any direction.
    void throwRandomly();

private:
    // The wall rules against the play field; true when a wall bounced.
    bool server_bounceOffWalls(Orientation floor);
    // Out of sight beyond any edge but the open one and moving away.
    void server_removeWhenFallenOut(Orientation floor);
};
