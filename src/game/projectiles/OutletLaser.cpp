/*
 * Resolves each laser shot at once on the server and sends the clients just enough to draw it.
 * server_onFire aims along the ship, lets nearestOnRay look for a circle, passes a hit to
 * collideAt and sends a length and an angle; local_createLaserEffect rebuilds the ray from the
 * local ship. Owner and angleOffset must have arrived first, through local_construct or the
 * replicated state.
 */
#include "game/projectiles/OutletLaser.h"

#include <algorithm>
#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "game/effects/LaserVisual.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerShip.h"
#include "game/framework/PresentationBlock.h"
#include "game/projectiles/OutletLaserRPCs.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(OutletLaser, hashClassName(L"OutletLaser"), OQA_PARENT(BulletOutlet),
                           OQA_LINK_FACTORY(OutletLaser))

OutletLaser::OutletLaser() {
    // The stronger kinds' constructors run after this one and replace the damage; the damage type
    // stays as set here.
    damage = 100;
    damageTypeMask = DAMAGE_FIRE;
}

void OutletLaser::tick(double time, double delta) {
    BulletOutlet::tick(time, delta);
    if (PlayerShip* ship = ownerShip()) faceAlong(ship, angleOffset);
}

void OutletLaser::netSerializeState(Packet& packet) {
    BulletOutlet::netSerializeState(packet);
    // The copy carries the current value out when writing. When reading, it keeps a failed or
    // non-finite value away from angleOffset.
    float offsetRead = angleOffset;
    packet.doHalf(&offsetRead);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {offsetRead}, L"A laser outlet's angle offset is not a finite number.")) return;
    angleOffset = offsetRead;
}

// --- Remote calls -------------------------------------------------------------------

void OutletLaser::construct(PlayerInfo* owner, const Vector& offset, float, float newAngleOffset) {
    OutletLaserConstructRPC::send(this, owner, Vector(offset.x, offset.y, 0.0f), newAngleOffset);
}

void OutletLaser::local_construct(ReceivedPacket* from, PlayerInfo* owner, Vector offset, float newAngleOffset) {
    // Checked before the first assignment, so a refused call leaves the outlet unchanged.
    if (!acceptFinite(from, {offset.x, offset.y, newAngleOffset}, L"A laser outlet's offset or angle offset")) return;
    setPlayerOwner(owner);
    position = Vector(offset.x, offset.y, 0.0f);
    updateVisuals();
    angleOffset = newAngleOffset;
    // Gives a valid heading at once instead of waiting for the first tick.
    if (PlayerShip* ship = ownerShip()) faceAlong(ship, angleOffset);
}

void OutletLaser::local_createLaserEffect(ReceivedPacket* from, bool, float length, float impactAngle) {
    // A refused record returns before countShot, so it does not change the count either.
    if (!acceptFinite(from, {length, impactAngle}, L"A laser shot's length or impact angle")) return;
    // The server counted the shot in its own; every client counts it here.
    countShot();
    presentationOnly([&] {
        PlayerShip* ship = ownerShip();
        PlayField* field = playField();
        OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_MIDDLE) : nullptr;
        if (!ship || !layer) return;
        // From this client's copy of the ship, along the heading it has now.
        faceAlong(ship, angleOffset);
        const Vector origin = muzzleOf(ship);
        // A half may round a hit at the muzzle just below 0.
        layer->appendChild(new LaserVisual(levelIndex, origin, std::max(length, 0.0f), heading));
    });
}

// --- The server's shot -----------------------------------------------------------------

void OutletLaser::server_onFire() {
    PlayField* field = playField();
    PlayerShip* ship = ownerShip();
    if (!field || !ship) return;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    field->getPlayfieldBounds(&left, &top, &right, &bottom);
    // heading is copied just below, so it has to be refreshed first, or the ray would follow the
    // ship's direction of the last tick.
    faceAlong(ship, angleOffset);
    const Vector origin = muzzleOf(ship);
    const float angle = heading;
    assertServer(__func__);

    // The nearest circle within the play field's height.
    const float reach = top - bottom;
    float best = reach;
    float impactAngle = 0.0f;
    CollisionCircle* target = nearestOnRay(origin, angle, reach, width, &best, &impactAngle);
    if (target) {
        // The hit point lies best units along the ray: from (100, 50) at angle PI/2 with best 200
        // it is (100, 250).
        const Vector hit(origin.x + std::cos(angle) * best, origin.y + std::sin(angle) * best, origin.z);
        collideAt(target, hit);
        OutletLaserCreateLaserEffectRPC::send(this, true, best, impactAngle);
    } else {
        // A miss has no impact to report, so the angle points straight back along the ray: PI/2 is
        // sent as 3 PI/2.
        OutletLaserCreateLaserEffectRPC::send(this, false, reach, angle + PI);
    }
    countShot();
}
