/*
 * Keeps a beam burning from a ship: the server searches a cone for a target and deals the hit,
 * while clients draw the beam, two flares and a sound loop. server_onFire calls findTarget,
 * applies the hit and sends the lock only when it changes; showBeam draws toward that lock each
 * tick and never searches itself. lockedTarget, bFiring and the heading taken from the ship link
 * the two sides. A kind supplies its sounds and pictures through findSounds and attachPictures,
 * and without the pictures showBeam draws nothing.
 */
#include "game/projectiles/OutletContinuous.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/DebugFlags.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "fx/GlintEffect.h"
#include "game/effects/BeamVisual.h"
#include "game/effects/EffectRandom.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/DebugCone.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerShip.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/OutletContinuousRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"

OQA_IMPLEMENT_HASHED_CLASS(OutletContinuous, hashClassName(L"OutletContinuous"), OQA_PARENT(BulletOutlet),
                           OQA_LINK_FACTORY(OutletContinuous))

namespace {

// How far a kept candidate starts: farther than any circle on the field.
constexpr float NO_CANDIDATE = 99999.0f;
// The loop's handover and stop fade, seconds.
constexpr double LOOP_FADE = 0.25;

// Ignores z. Callers subtract a circle's radius from this, so their result is negative when the
// point lies inside the circle.
float planarDistance(const Vector& a, const Vector& b) { return std::hypot(b.x - a.x, b.y - a.y); }

float angleTo(const Vector& from, const Vector& to) { return std::atan2(to.y - from.y, to.x - from.x); }

}  // namespace

// --- Kinds' parts -----------------------------------------------------------------------

void OutletContinuous::findSounds(const wchar_t* miss, const wchar_t* hit) {
    // The code that plays these tests both pointers, so a kind may lack either sound.
    pMissSound = findSoundResource(miss);
    pHitSound = findSoundResource(hit);
}

void OutletContinuous::attachPictures(BeamVisual* (*makeVisual)(), const wchar_t* flareSkin, uint32_t flareColour) {
    PresentationBlock block;
    // On a peer that presents nothing the pictures are never made, hence the null tests in tick,
    // showBeam and drawHitCone.
    if (!block.runs()) return;
    pBeamVisual = makeVisual();
    // Stays hidden until showBeam finds the outlet firing.
    pBeamVisual->bHidden = true;
    appendChild(pBeamVisual);
    for (Renderable** flare : {&pMuzzleFlare, &pHitFlare}) {
        *flare = new Renderable();
        (*flare)->pSkin = findSkin(flareSkin);
        (*flare)->color = flareColour;
        (*flare)->bHidden = true;
        appendChild(*flare);
    }
}

void OutletContinuous::hitWithGlints(ReceivedPacket* from, CollisionCircle* circle, const Vector& at,
                                     uint32_t glintColour) {
    // Names Bullet's version directly, so an override in BulletOutlet would be passed over here.
    Bullet::local_onCollideAt(from, circle, at);
    presentationOnly([&] {
        if (isHighDetail()) addEffect(new GlintEffect(2, glintColour, at.x, at.y, at.z, 50.0f, 75.0f, 0.0f, TWO_PI, 2.0));
    });
}

// --- State ----------------------------------------------------------------------------------

void OutletContinuous::netSerializeState(Packet& packet) {
    BulletOutlet::netSerializeState(packet);
    // The order of the calls below is the wire format, shared by writer and reader. Values are
    // read into copies and taken over together once all checks have passed, so a bad packet never
    // leaves half of them changed.
    float offsetRead = angleOffset;
    float coneRead = coneWidth;
    bool bFiringRead = bFiring;
    int32_t damageRead = damage;
    float powerRead = power;
    packet.doHalf(&offsetRead);
    packet.doHalf(&coneRead);
    packet.doBool(&bFiringRead);
    packet.doInt(&damageRead);
    packet.doHalf(&powerRead);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {offsetRead, coneRead, powerRead},
                           L"A beam outlet's angle offset, cone or power is not a finite number."))
        return;
    angleOffset = offsetRead;
    coneWidth = coneRead;
    bFiring = bFiringRead;
    damage = damageRead;
    power = powerRead;
}

// --- Remote calls -------------------------------------------------------------------

void OutletContinuous::construct(PlayerInfo* owner, int32_t newDamage, const Vector& offset, float,
                                 float newAngleOffset, float newConeWidth, float newPower) {
    // Damage moves from second place to next to last here, to match the order local_construct
    // takes.
    OutletContinuousConstructRPC::send(this, owner, Vector(offset.x, offset.y, 0.0f), newAngleOffset, newConeWidth,
                                       newDamage, newPower);
}

void OutletContinuous::local_construct(ReceivedPacket* from, PlayerInfo* owner, Vector offset, float newAngleOffset,
                                       float newConeWidth, int32_t newDamage, float newPower) {
    if (!acceptFinite(from, {offset.x, offset.y, newAngleOffset, newConeWidth, newPower},
                      L"A beam outlet's offset, angle offset, cone or power"))
        return;
    setPlayerOwner(owner);
    // This is an offset from the ship, not a place in the world; showBeam reads the sign of its y
    // as the side the outlet sits on.
    position = Vector(offset.x, offset.y, 0.0f);
    updateVisuals();
    angleOffset = newAngleOffset;
    coneWidth = newConeWidth;
    damage = newDamage;
    power = newPower;
}

void OutletContinuous::setLockedTarget(CollisionCircle* target) { OutletContinuousSetLockedTargetRPC::send(this, target); }

void OutletContinuous::setFiring(bool bOn) { OutletContinuousSetFiringRPC::send(this, bOn); }

void OutletContinuous::local_setLockedTarget(CollisionCircle* target) {
    // A lock also means firing, even when target is null: that stands for a beam that hits nothing
    // and selects the miss loop.
    lockedTarget = target;
    bFiring = true;
    presentationOnly([&] {
        const PlayerShip* ship = ownerShip();
        Sound* sound = target ? pHitSound : pMissSound;
        if (ship && sound) beamSound.play(sound, ship->position, loopRate(), 1.0f, 0.0);
    });
}

void OutletContinuous::local_countShot() { countShot(); }

void OutletContinuous::local_setFiring(bool bOn) {
    bFiring = bOn;
    // Forgetting the target makes the next shot at the same circle count as a change, so
    // server_onFire sends the lock again and the hit loop returns.
    if (!bOn) lockedTarget = nullptr;
    presentationOnly([&] {
        const PlayerShip* ship = ownerShip();
        if (!bOn) {
            beamSound.stop(LOOP_FADE);
        } else if (ship && pMissSound) {
            // Starts on the miss loop because a first shot that finds nothing leaves target and
            // lock both null, and then no lock record follows to start one.
            beamSound.play(pMissSound, ship->position, loopRate(), 1.0f, 0.0);
        }
    });
}

// --- The server's shot -----------------------------------------------------------------

CollisionCircle* OutletContinuous::findTarget(const Vector& origin, float direction, Vector* hitPoint) const {
    // Picks the nearest circle in the cone, lets a passive one in the way take its place, then
    // drops the choice if the struck point is off the play field. hitPoint is written only when a
    // target is returned.
    PlayField* field = playField();
    if (!field) return nullptr;
    // The nearest passive and, apart, the nearest other circle in the cone;
    // of equals the first in list order stays.
    CollisionCircle* passive = nullptr;
    CollisionCircle* solid = nullptr;
    float passiveDistance = NO_CANDIDATE;
    float solidDistance = NO_CANDIDATE;
    for (BasicLink* link = field->getEnemyCircles()->firstChild; link; link = link->next) {
        CollisionCircle* circle = hittableCircleOf(link);
        if (!circle) continue;
        const GameObject* owner = circle->pOwner.get();
        // Passing over owners already flagged for removal is what lets the second search after a
        // kill find the next target.
        if (owner && owner->bDestroyRequested) continue;
        if (!circle->hitsCone(origin, direction, coneWidth, false)) continue;
        // Measured to the near edge, so a large circle can win from farther off: a centre at 300
        // with radius 120 gives 180 and beats a centre at 200 with radius 10, which gives 190.
        const float d = planarDistance(origin, circle->worldPosition) - circle->worldRadius;
        if (circle->bPassive) {
            if (d < passiveDistance) {
                passiveDistance = d;
                passive = circle;
            }
        } else if (d < solidDistance) {
            solidDistance = d;
            solid = circle;
        }
    }

    // A passive circle on the line to the other one blocks it.
    CollisionCircle* chosen = solid ? solid : passive;
    if (solid && passive) {
        const Vector& centre = solid->worldPosition;
        // Being nearer is not enough to block: the passive circle must touch the line from the
        // muzzle to the other one's centre.
        if (passive->hitsBeam(origin, angleTo(origin, centre), planarDistance(origin, centre), 0.0f, false))
            chosen = passive;
    }
    if (!chosen) return nullptr;

    // The point on the surface toward the centre must lie on the play field.
    const float d = planarDistance(origin, chosen->worldPosition) - chosen->worldRadius;
    const float a = angleTo(origin, chosen->worldPosition);
    // With the centre 100 away and a radius of 20, the point lies 80 along the line.
    const Vector hit(origin.x + std::cos(a) * d, origin.y + std::sin(a) * d, origin.z);
    const float* rect = field->getVisibleRect();
    const float left = rect[0], top = rect[1], right = rect[2], bottom = rect[3];
    // y grows upward, so top is the larger value. The left and top edges count as inside, the
    // right and bottom ones do not. Written as a negation, the test also refuses a coordinate that
    // is not a number.
    if (!(left <= hit.x && hit.x < right && bottom < hit.y && hit.y <= top)) return nullptr;
    if (hitPoint) *hitPoint = hit;
    return chosen;
}

void OutletContinuous::server_onFire(bool bApplyHit) {
    PlayerShip* ship = ownerShip();
    if (!ship) return;
    // Must come before the search: findTarget is given heading as the cone's direction, and the
    // ship may have turned since the last tick.
    faceAlong(ship, angleOffset);
    const Vector origin = muzzleOf(ship);
    assertServer(__func__);

    Vector hit;
    CollisionCircle* target = findTarget(origin, heading, &hit);
    if (target && bApplyHit) collideAt(target, hit);
    // Sent only on a change, so holding the beam on one circle costs no lock record per shot.
    // Losing the target is a change too and sends null.
    if (target != lockedTarget.get()) setLockedTarget(target);
    if (!bApplyHit) return;
    countShot();
    // The clients count it by this record: a miss sends no other.
    OutletContinuousCountShotRPC::send(this);
    // A kill: the next target for the picture and the loop, without damage
    // and without another shot counted.
    const GameObject* owner = target ? target->pOwner.get() : nullptr;
    // This goes one level deep at most, because the inner call has bApplyHit false and returns
    // before reaching this line.
    if (owner && owner->bDestroyRequested) server_onFire(false);
}

// --- Presentation -------------------------------------------------------------------------

void OutletContinuous::tick(double time, double delta) {
    PlayerShip* ship = ownerShip();
    // Done on every peer and in every tick, so the beam follows the ship's turn between shots as
    // well.
    if (ship) faceAlong(ship, angleOffset);
    presentationOnly([&] {
        if (ship) {
            showBeam(ship, time, delta);
        } else {
            // Without a ship nothing is drawn.
            for (Renderable* r : {static_cast<Renderable*>(pBeamVisual), pMuzzleFlare, pHitFlare})
                if (r) r->bHidden = true;
        }
    });
    BulletOutlet::tick(time, delta);
}

void OutletContinuous::showBeam(const PlayerShip* ship, double time, double delta) {
    beamBend.tick(time, delta);
    float s = power * 3.0f * flareSizeFactor;
    const float r = randomUnit();
    if (!pBeamVisual || !pMuzzleFlare || !pHitFlare) return;
    pBeamVisual->bHidden = !bFiring;
    pMuzzleFlare->bHidden = !bFiring;
    // Hidden by default; only the branch with a locked target shows it again.
    pHitFlare->bHidden = true;

    // The muzzle flare flickers between a quarter and all of its size.
    const Vector origin = muzzleOf(ship);
    // With power and flareSizeFactor both 1, s runs from 0.75 at r = 0 to 3 at r = 1. Both flares
    // use the same s, so they flicker together.
    s *= 0.25f + 0.75f * r;
    pMuzzleFlare->position = origin;
    pMuzzleFlare->scale = Vector(s, s, 1.0f);
    pMuzzleFlare->updateVisuals();
    // widthFromPower is only a switch here: its value is not used, just whether it differs from 0.
    const float yScale = widthFromPower != 0.0f ? power : 1.0f;

    // The lock can turn null without a record when its circle goes away; the code then falls
    // through to the free beam below.
    if (CollisionCircle* target = lockedTarget.get()) {
        const float d = planarDistance(origin, target->worldPosition) - target->worldRadius;
        const float a = angleTo(origin, target->worldPosition);
        // A new random bend, away from the ship's side the outlet sits on.
        if (beamBend.progress >= 1.0f) {
            const float u1 = randomUnit();
            // By default the bend lies between -1 and 1, so a draw of 0.25 gives -0.5. An outlet
            // at positive y draws from -1 to 0 instead, one at negative y from 0 to 1.
            float bend = 2.0f * u1 - 1.0f;
            if (position.y > 0.0f) bend = -1.0f + randomUnit();
            else if (position.y < 0.0f) bend = randomUnit();
            // A new goal is set only once the last one is reached, so the beam sways instead of
            // jumping.
            beamBend.setTarget(bend);
        }
        pBeamVisual->setLength(d, beamBend.value, true);
        pBeamVisual->position = origin;
        pBeamVisual->rotation = Vector(0.0f, 0.0f, a);
        pBeamVisual->scale = Vector(1.0f, yScale, 1.0f);
        pBeamVisual->updateVisuals();
        pHitFlare->bHidden = false;
        pHitFlare->position = Vector(origin.x + std::cos(a) * d, origin.y + std::sin(a) * d, origin.z);
        pHitFlare->scale = Vector(s, s, 1.0f);
        pHitFlare->updateVisuals();
        // While locked the loop is heard at the target; without a lock it is heard at the ship.
        beamSound.setPosition(true, target->worldPosition);
        return;
    }

    // To the edge of the play field grown by a tenth.
    float length = 0.0f;
    // The edge helper gives a point, so the length is the distance to it; without a play field the
    // beam keeps a length of 0.
    if (const PlayField* field = playField()) {
        const float* wide = field->getVisibleRectWide();
        const RectF rect{wide[0], wide[1], wide[2], wide[3]};
        length = planarDistance(origin, Global::rayToRectEdge(rect, origin, heading));
    }
    pBeamVisual->setLength(length, 0.0f, false);
    pBeamVisual->position = origin;
    // With no target to aim at, the beam runs along the outlet's own heading, the same direction
    // the server searches.
    pBeamVisual->rotation = Vector(0.0f, 0.0f, heading);
    pBeamVisual->scale = Vector(1.0f, yScale, 1.0f);
    pBeamVisual->updateVisuals();
    beamSound.setPosition(true, ship->position);
    // The target died: back to the miss loop.
    if (pHitSound && beamSound.getSound() == pHitSound && pMissSound)
        beamSound.play(pMissSound, ship->position, loopRate(), 1.0f, 0.0);
}

void OutletContinuous::render() {
    // Names GameObject's render directly, so one in a class between would be passed over.
    GameObject::render();
    if (!OQA || !(OQA->debugLevel & DEBUG_GAME_HELPERS)) return;
    presentationOnly([&] {
        if (const PlayerShip* ship = ownerShip()) drawHitCone(ship);
    });
}

void OutletContinuous::drawHitCone(const PlayerShip* ship) {
    if (!pBeamVisual) return;
    // 400 is only the length drawn: findTarget sets no such limit and bounds its hits by the play
    // field.
    drawDebugCone(pBeamVisual->position, angleOffset + ship->heading, coneWidth, 400.0f);
}
