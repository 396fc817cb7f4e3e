/*
 * Fires single scattered shots that the server resolves at once. server_onFire turns the ship's
 * heading into a random angle within spread, finds the nearest circle on that line, passes a hit
 * to collideAt and sends both end points. Clients draw the tracer between those points instead of
 * working out the ray again, since the scatter is drawn on the server alone.
 */
#include "game/projectiles/OutletUzi.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "fx/ParticleThrow.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/effects/UziTracer.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerShip.h"
#include "game/framework/PresentationBlock.h"
#include "game/projectiles/OutletUziRPCs.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(OutletUzi, hashClassName(L"OutletUzi"), OQA_PARENT(BulletOutlet), OQA_LINK_FACTORY(OutletUzi))

OutletUzi::OutletUzi() {
    damage = 80;
    damageTypeMask = DAMAGE_BULLET;
}

void OutletUzi::tick(double time, double delta) {
    BulletOutlet::tick(time, delta);
    if (PlayerShip* ship = ownerShip()) faceAlong(ship, angleOffset);
}

void OutletUzi::netSerializeState(Packet& packet) {
    BulletOutlet::netSerializeState(packet);
    // Both values go through copies and are assigned together after the check, so one bad number
    // leaves angleOffset and spread as they were.
    float offsetRead = angleOffset;
    float spreadRead = spread;
    packet.doHalf(&offsetRead);
    packet.doHalf(&spreadRead);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {offsetRead, spreadRead},
                           L"An uzi outlet's angle offset or spread is not a finite number."))
        return;
    angleOffset = offsetRead;
    spread = spreadRead;
}

// --- Remote calls -------------------------------------------------------------------

void OutletUzi::construct(PlayerInfo* owner, const Vector& offset, float, float newAngleOffset, float newSpread) {
    OutletUziConstructRPC::send(this, owner, Vector(offset.x, offset.y, 0.0f), newAngleOffset, newSpread);
}

void OutletUzi::local_construct(ReceivedPacket* from, PlayerInfo* owner, Vector offset, float newAngleOffset,
                                float newSpread) {
    // Comes before the owner and position are set, so a refused call changes nothing.
    if (!acceptFinite(from, {offset.x, offset.y, newAngleOffset, newSpread},
                      L"An uzi outlet's offset, angle offset or spread"))
        return;
    setPlayerOwner(owner);
    position = Vector(offset.x, offset.y, 0.0f);
    updateVisuals();
    angleOffset = newAngleOffset;
    spread = newSpread;
    if (PlayerShip* ship = ownerShip()) faceAlong(ship, angleOffset);
}

void OutletUzi::local_createUziEffect(ReceivedPacket* from, Vector start, Vector end) {
    if (!acceptFinite(from, {start.x, start.y, end.x, end.y}, L"An uzi shot's start or end")) return;
    // The server counted the shot in its own; every client counts it here.
    countShot();
    // The count above stays outside this block, so a peer that draws nothing, or has no ship or
    // layer, still counts the shot.
    presentationOnly([&] {
        PlayField* field = playField();
        OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_MIDDLE) : nullptr;
        if (!ownerShip() || !layer) return;
        layer->appendChild(new UziTracer(start, end));
        // One spark thrown back towards the gun.
        if (isHighDetail()) {
            // The direction from end to start: a shot from (0, 0) to (0, 100) gives atan2(-100,
            // 0), which is -PI/2, straight back.
            const float back = std::atan2(start.y - end.y, start.x - end.x);
            addEffect(new SpriteBurstEmitter(findEffectSkin(L"sparkB:0"), 1, end, end.z, back, PI, 50.0f, 100.0f,
                                             0.5f, 1.0f, 8.0f));
        }
    });
}

// --- The server's shot -----------------------------------------------------------------

float OutletUzi::scatterAngle(float around) const {
    // Denser towards the middle.
    const float u = randomUnit();
    const float sign = randomSign();
    // Squaring u pulls shots inwards: with spread 0.4 and u 0.5 the offset is 0.2 * 0.25 = 0.05,
    // where u alone would give 0.1.
    return around + spread * 0.5f * u * u * sign;
}

void OutletUzi::server_onFire() {
    PlayField* field = playField();
    PlayerShip* ship = ownerShip();
    if (!field || !ship) return;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    field->getPlayfieldBounds(&left, &top, &right, &bottom);
    faceAlong(ship, angleOffset);
    const Vector origin = muzzleOf(ship);
    const float angle = scatterAngle(heading);
    assertServer(__func__);

    // Height plus width exceeds the diagonal, so a miss from inside the field ends outside it at
    // any angle: 800 by 600 gives 1400 against a diagonal of 1000.
    const float reach = (top - bottom) + (right - left);
    float best = reach;
    float impactAngle = 0.0f;
    // With ray width 0 a circle counts only when the line passes closer to its centre than its
    // radius.
    CollisionCircle* target = nearestOnRay(origin, angle, reach, 0.0f, &best, &impactAngle);
    // Serves hit and miss alike, so on a miss it relies on best still holding reach.
    const Vector end(origin.x + std::cos(angle) * best, origin.y + std::sin(angle) * best, origin.z);
    if (target) collideAt(target, end);
    OutletUziCreateUziEffectRPC::send(this, origin, end);
    countShot();
}
