#pragma once
// Base of the swarm gun's missiles: each follows a curved path that its
// creator gives it knot by knot in the ship's frame, drawn as a ribbon laid
// along the path behind the nose with a flickering flare near the nose. The
// server tests the chord of the ribbon's front half as a beam; a hit stops
// the tests, every peer learns the path distance where the nose met the
// target, and the ribbon runs into that point and vanishes. Past its last
// knot a missile flies straight on until its tail leaves the play field.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/gfx/Renderable.h"
#include "game/paths/BezierPath.h"
#include "game/projectiles/Bullet.h"

class CollisionCircle;
class CurveRibbonSkin;
class Packet;
class PlayField;
class PlayerInfo;
class ReceivedPacket;

class BulletSwarm : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // Fraction of the ribbon's length, back from the nose, that is tested.
    float hitLengthFraction = 0.5f;
    float ribbonWidthScale = 1.0f;
    // Drawn near the nose; its skin is the kind's.
    Renderable flare;
    // The flight path in world coordinates.
    BezierPath path;
    // Tests the enemy circles (an owner was given), else the players' side.
    bool bTargetsEnemies = false;
    // Has hit and is running into the hit point.
    bool bStopped = false;
    // Path distance at which the nose met the target.
    float stopDistance = NO_STOP;
    // Path distance flown by the nose.
    float travelled = 0.0f;
    // Where the path's knots are placed from.
    Vector launchPosition;
    // Units per second along the path.
    float speed = 0.0f;

    // Never culled; the ribbon skin (8 knots, 4 at the lowest detail) laid
    // along the path; survives its hits.
    BulletSwarm();
    ~BulletSwarm() override = default;

    // Every peer flies along the path; clients lay the ribbon and flicker the
    // flare; the server removes the missile past its end or after a stop, or
    // tests the chord and reports the nearest hit.
    void tick(double time, double delta) override;
    // The ribbon, then the flare above the lowest detail.
    void render() override;
    // GameObject's state, the path's, bStopped (bit), stopDistance and
    // travelled (halves), launchPosition (two halves), speed (half).
    void netSerializeState(Packet& packet) override;
    // The hit, then a flash of the flare's skin on a presenting client.
    void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) override;

    // Sender of local_construct on every peer; z does not travel (0 everywhere).
    void construct(PlayerInfo* owner, const Vector& where, float z, float angle, float newSpeed);
    // Owner, launch position, heading and speed; the first tick places it.
    virtual void local_construct(PlayerInfo* owner, Vector where, float angle, float newSpeed);
    // Sender and handler: one more knot, given in the launch frame (x along
    // the heading), placed from the launch position. A peer's knot beyond
    // the most a path may have is refused.
    void setPath(const Vector& point, const Vector& control);
    void local_setPath(ReceivedPacket* from, Vector point, Vector control);
    // Sender and handler: stopped at that path distance; the flare hides.
    void stopAt(float distance);
    void local_stopAt(float distance);

    CurveRibbonSkin* ribbon() const;
    // The ribbon's length: its source's width (0 without one).
    float ribbonLength() const;
    // The path point at a distance, extended past the end (and before the
    // start when asked); the launch position while the path has no segment.
    Vector pathPoint(float distance, bool bExtendStart) const;

protected:
    // The kind's ribbon picture and flare skin; missing ones are fatal.
    // Nothing without a resource manager.
    void setSkins(const wchar_t* ribbonName, const wchar_t* flareName);

private:
    // The server's chord test from the path distance s to the nose at head,
    // against the field's circles (none without a field).
    void testChord(PlayField* field, float s, float head, const Vector& headPos);
};
