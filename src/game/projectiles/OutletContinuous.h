#pragma once
// The muzzle of a continuous beam. Its weapon switches it on and off with
// the bursts; while it is on, every shot of the weapon has the server pick
// the nearest enemy circle in a cone in front of it, damage it and keep it
// as the beam's target, which every peer learns through the target call.
// Between shots the clients draw the beam to the target (or to the edge of
// the play field) with a flare at each end and a loop that switches between
// its miss and hit sounds. The kinds differ in pictures, sounds and colours.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "fx/InterpolatedValue.h"
#include "game/effects/LoopingSound.h"
#include "game/projectiles/BulletOutlet.h"

class BeamVisual;
class CollisionCircle;
class Packet;
class PlayerInfo;
class Renderable;
class Sound;

class OutletContinuous : public BulletOutlet {
    OQA_DECLARE_CLASS();

public:
    // Children made on presenting peers only; NULL elsewhere.
    BeamVisual* pBeamVisual = nullptr;
    Renderable* pMuzzleFlare = nullptr;
    Renderable* pHitFlare = nullptr;
    Sound* pMissSound = nullptr;
    Sound* pHitSound = nullptr;
    // Multiplies the size of both flares.
    float flareSizeFactor = 1.0f;
    // Non-zero: the picture is power thick; zero: 1.0.
    float widthFromPower = 1.0f;
    // 0 to 1: flare size and the loop's rate.
    float power = 0.0f;
    // A random sideways bend of the picture while it has a target.
    InterpolatedValue beamBend{1, true, false, 20.0f};
    // The circle the beam is on; clears itself when the circle dies.
    ObjectRef<CollisionCircle> lockedTarget{this};
    LoopingSound beamSound;
    // Radians from the ship's heading.
    float angleOffset = 0.0f;
    // Full aperture of the hit cone, radians.
    float coneWidth = 0.0f;
    bool bFiring = false;

    OutletContinuous() = default;
    ~OutletContinuous() override = default;

    // Heading from the ship; on presenting peers the picture, flares and loop.
    void tick(double time, double delta) override;
    // The children; under the game-helpers debug flag also the hit cone.
    void render() override;
    // The Bullet state, then angleOffset, coneWidth (halves), bFiring,
    // damage and power (a half). A peer's non-finite value is malformed.
    void netSerializeState(Packet& packet) override;

    // Sender of local_construct on every peer; z is 0 everywhere.
    void construct(PlayerInfo* owner, int32_t newDamage, const Vector& offset, float z, float newAngleOffset,
                   float newConeWidth, float newPower);
    // Owner, offset, angle offset, cone, damage and power, in the record's order.
    virtual void local_construct(ReceivedPacket* from, PlayerInfo* owner, Vector offset, float newAngleOffset,
                                 float newConeWidth, int32_t newDamage, float newPower);
    // Senders of the target and on/off calls (every peer).
    void setLockedTarget(CollisionCircle* target);
    void setFiring(bool bOn);
    // The target (none allowed) and the beam on; the loop of hit or miss.
    virtual void local_setLockedTarget(CollisionCircle* target);
    // On: the miss loop. Off: no target, the loop fades out.
    virtual void local_setFiring(bool bOn);
    // Clients: one shot fired, as the server counted it.
    void local_countShot();
    // Server: the nearest circle in the cone, on the play field, becomes the
    // target; with bApplyHit it is damaged and one shot counts (here and,
    // through its record, on every client), and a kill picks the next
    // target at once. Nothing without a ship.
    virtual void server_onFire(bool bApplyHit);

    // The loop's rate for the power.
    float loopRate() const { return 0.85f + 0.3f * power; }
    // What the server would pick now from the origin along the heading, or
    // NULL; the hit point when there is one.
    CollisionCircle* findTarget(const Vector& origin, float direction, Vector* hitPoint) const;

protected:
    // The kinds' constructors: both sounds (missing: fatal), and on
    // presenting peers the picture and two flares of the skin and colour as
    // children. The picture is deleted where nothing is presented.
    void findSounds(const wchar_t* miss, const wchar_t* hit);
    void attachPictures(BeamVisual* (*makeVisual)(), const wchar_t* flareSkin, uint32_t flareColour);
    // The kinds' hits: the Bullet hit, then two glints of the colour where
    // detail is on.
    void hitWithGlints(ReceivedPacket* from, CollisionCircle* circle, const Vector& at, uint32_t glintColour);

private:
    // The picture, flares and loop of one presenting frame.
    void showBeam(const PlayerShip* ship, double time, double delta);
    void drawHitCone(const PlayerShip* ship);
};
