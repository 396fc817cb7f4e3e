#pragma once
// Base of the gun shots that fly too fast to be tested as points: drawn as a
// long streak whose front end is the bullet's position, tested as a beam
// over the streak's leading part. A hit does not stop the flight: the server
// stops testing, every peer learns where along the path the head met the
// target, and the streak runs on until its tail has entered the hit point,
// each client hiding the part beyond it.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/projectiles/Bullet.h"

class ClippedQuad;
class OqaBase;
class Packet;
class PlayerInfo;
class Skin;

class BulletFast : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // Hide the part of the streak that has not left the muzzle yet.
    bool bClipAtMuzzle = true;
    // After a stop, hide the part of the streak beyond the hit point.
    bool bClipAtTarget = true;
    // Fraction of the streak, back from the head, that is tested.
    float hitLengthFraction = 0.8f;
    // Width of the tested beam before lengthScale (0: a line).
    float width = 0.0f;
    // The streak's y scale relative to lengthScale.
    float heightFactor = 1.0f;
    // The streak's world length is lengthScale times its source's width.
    float lengthScale = 1.0f;
    // Has hit and is running into the hit point.
    bool bStopped = false;
    // Tests the enemy circles (an owner was given), else the players' side.
    bool bTargetsEnemies = false;
    // Heading direction times speed.
    Vector velocity;
    // Path length at which the head reached the hit point.
    float stopDistance = NO_STOP;
    // Path length flown since local_construct.
    float travelled = 0.0f;
    // Units per second.
    float speed = 0.0f;
    // The skin, owned: the part of the source picture that shows.
    ClippedQuad* streak = nullptr;

    // Makes the streak skin (no source yet) and flies on after a hit.
    BulletFast();
    ~BulletFast() override = default;

    // Every peer: flies. Server: leaves play, ends after a stop, or tests
    // the beam and reports the nearest hit. Clients: clip the streak.
    void tick(double time, double delta) override;
    // GameObject's state, then velocity (x, y), stopDistance, travelled,
    // speed as halves and bStopped as one bit.
    void netSerializeState(Packet& packet) override;
    // The streak; nothing without a source (a bare base spawned by a peer).
    void render() override;

    // Sender of local_construct on every peer; z does not travel (0 everywhere).
    void construct(PlayerInfo* owner, const Vector& where, float z, float angle, float newSpeed);
    // Owner, then place, heading, velocity, rotation and streak scale.
    virtual void local_construct(PlayerInfo* owner, Vector where, float angle, float newSpeed);
    // Sender and handler: stopped at that path length.
    void stopAt(float distance);
    virtual void local_stopAt(float distance);

    // The width of the streak's source picture (0 without one).
    float sourceWidth() const;
    // A source picture was set: only the kinds with a streak have one.
    bool hasStreak() const;

protected:
    // The streak shows the named picture; a missing one is fatal. Nothing
    // without a resource manager.
    void setStreakSource(const wchar_t* skinName);
    // The server's test: the nearest circle that the beam crosses, or NULL;
    // *outDistance along the beam from *outStart, *outLength the beam's length.
    CollisionCircle* findNearestHit(Vector* outStart, float* outLength, float* outDistance);
    // Clients: the tail behind the muzzle and the head beyond the hit point hidden.
    void clipStreak();

    // The impact effects of the kinds (see Bullet::addEffect). A missing
    // picture is fatal.
    static void showFlash(const wchar_t* skinName, uint32_t colour, const Vector& at, float scale, double rate);
    static void showFlare(uint32_t colour, const Vector& at, float size, double rate);
    // The angle from the circle's centre to the point.
    static float awayFromCircle(const CollisionCircle* circle, const Vector& at);
};
