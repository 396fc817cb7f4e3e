/*
 * Flies a torpedo straight ahead on every peer, lets the server alone decide hits and removal, and
 * adds a propeller and bubbles on clients. construct sends the launch, local_construct applies it,
 * and tick then moves, tests and animates in that order. The propeller is a member drawn by hand,
 * so turnPropeller has to copy the hull's transform to it and render has to draw it.
 */
#include "game/projectiles/BulletTorpedo.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "game/effects/AirBubble.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/BulletTorpedoRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "game/projectiles/StraightFlight.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletTorpedo, hashClassName(L"BulletTorpedo"), OQA_PARENT(Bullet),
                           OQA_LINK_FACTORY(BulletTorpedo))

namespace {
// Propeller cycles per second.
constexpr float PROPELLER_RATE = 8.0f;
// How far a bubble travels behind the propeller.
constexpr float BUBBLE_TRAVEL = 5.0f;

float randomBetween(float from, float to) { return from + (to - from) * programRandomFraction(); }
}  // namespace

BulletTorpedo::BulletTorpedo() {
    frames = findTextureResource(L"torpedo");
    // A random start phase keeps torpedoes launched together from turning in step.
    animationPhase = programRandomFraction();
    if (frames && !frames->skins.empty()) pSkin = frames->skins.back();
    updateVisuals();
}

void BulletTorpedo::construct(const Vector& where, float, float angle, float newSpeed) {
    BulletTorpedoConstructRPC::send(this, Vector(where.x, where.y, 0.0f), angle, newSpeed);
}

void BulletTorpedo::local_construct(ReceivedPacket* from, Vector where, float angle, float newSpeed) {
    // Nothing is changed before this check, so a refused call leaves the torpedo as it was.
    if (!acceptFinite(from, {where.x, where.y, where.z, angle, newSpeed}, L"A torpedo's position, angle or speed"))
        return;
    setPlayerOwner(nullptr);
    position = where;
    updateVisuals();
    faceHeading(this, angle);
    speed = newSpeed;
}

void BulletTorpedo::netSerializeState(Packet& packet) {
    Bullet::netSerializeState(packet);
    serializeStraightSpeed(packet, speed, L"A torpedo's speed is not a finite number.");
}

void BulletTorpedo::netPostReplicate() {
    Bullet::netPostReplicate();
    // A zero step is enough: it still picks the frame and copies the transform.
    clientOnly([&] { turnPropeller(0.0); });
}

void BulletTorpedo::tick(double, double delta) {
    flyStraight(this, speed, delta);
    bool bGone = false;
    serverOnly([&] {
        // The 8 is reach beyond the circle's own radius. A hit does not skip the sight test below.
        if (CollisionCircle* hit = firstPlayerCircleHit(playField(), position, 8.0f)) collide(hit);
        if (!isVisible()) {
            bDestroyRequested = true;
            bGone = true;
        }
    });
    // Only the server's block can set bGone; a pure client goes on to the effects until its copy
    // is removed.
    if (bGone) return;
    clientOnly([&] {
        turnPropeller(delta);
        if (isHighDetail()) trailBubbles(delta);
    });
}

void BulletTorpedo::turnPropeller(double delta) {
    animationPhase = advancePhase(animationPhase, PROPELLER_RATE, delta);
    // The last frame is the hull: never a propeller frame. A texture of
    // fewer than two frames has no propeller.
    const int n = frames ? static_cast<int>(frames->skins.size()) : 0;
    // With 5 frames, frameAtPhase is given the first 4, and 8 cycles a second show 32 propeller
    // frames a second.
    Skin* skin = n >= 2 ? frameAtPhase(frames->skins, n - 1, animationPhase) : nullptr;
    if (skin != propeller.pSkin) {
        propeller.pSkin = skin;
        propeller.updateVisuals();
    }
    // Copied after the flight has moved the hull, or the propeller would trail one tick behind.
    propeller.postXform = Xform;
    propeller.updateVisuals();
}

void BulletTorpedo::trailBubbles(double delta) {
    bubbleTimer += delta;
    if (bubbleTimer < bubbleInterval) return;
    // Reset to 0 rather than reduced by the interval, so a long tick yields one bubble and not a
    // burst.
    bubbleTimer = 0.0;
    PlayField* field = playField();
    OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_BACK) : nullptr;
    if (layer) {
        const Vector from = propeller.pSkin ? propeller.boundsCentre : position;
        const double lifetime = static_cast<double>(randomBetween(0.5f, 1.5f));
        const float size = randomBetween(1.0f, 4.0f);
        // heading + PI points backwards, so the bubble drifts away from the direction of flight.
        layer->appendChild(
            new AirBubble(0xffffffffu, Vector(from.x, from.y, 0.0f), from.z, BUBBLE_TRAVEL, heading + PI, lifetime, size));
    }
    bubbleInterval = static_cast<double>(randomBetween(0.01f, 0.2f));
}

void BulletTorpedo::render() {
    Bullet::render();
    if (propeller.pSkin) propeller.render();
}
