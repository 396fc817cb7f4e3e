/*
 * Flies a grenade by the same motion on every peer and lets the server decide what it meets. After
 * each move server_tick tests the sides, the ground and the players' circles, and sends bounce or
 * explode; their local_ handlers then set the new course or end the flight. Between those calls
 * clients rely on their own integration, so the order of its steps must stay alike on all peers.
 */
#include "game/projectiles/BulletGrenade.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "fx/ParticleThrow.h"
#include "game/effects/SmokeEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/BulletGrenadeRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletGrenade, hashClassName(L"BulletGrenade"), OQA_PARENT(Bullet),
                           OQA_LINK_FACTORY(BulletGrenade))

namespace {
// A ground bounce whose halved upward speed is below this explodes.
constexpr float WEAK_BOUNCE = 50.0f;
// Reach of a touch, and of the explosion, beyond a circle's radius.
constexpr float TOUCH_REACH = 10.0f;
// Far wider than a touch, and searched afresh in local_explode, so the circle hurt need not be the
// one that set the grenade off.
constexpr float BLAST_REACH = 80.0f;
// A bounce this fast or faster sounds at its own pitch; slower ones lower.
constexpr float FULL_PITCH_SPEED = 300.0f;
}  // namespace

BulletGrenade::BulletGrenade() {
    if (OQA && OQA->pResourceManager)
        pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"specialForcesLimbs:3", true));
    // Up to one full turn a second either way: a fraction of 0.25 gives half a turn backwards, 0.5
    // gives no spin. The draw is local because the spin affects only the picture.
    spinRate = programRandomFraction() * 2.0f * TWO_PI - TWO_PI;
    spinAngle = programRandomFraction() * TWO_PI;
    updateVisuals();
}

// --- Remote calls -------------------------------------------------------------------

void BulletGrenade::construct(const Vector& where, float) {
    BulletGrenadeConstructRPC::send(this, Vector(where.x, where.y, 0.0f));
}

void BulletGrenade::local_construct(ReceivedPacket* from, Vector where) {
    if (!acceptFinite(from, where, L"A grenade's position")) return;
    setPlayerOwner(nullptr);
    // Every peer draws the same launch: upwards, 100 to 300 units a second.
    PlayField* field = playField();
    NetRandom* shared = field ? field->getSharedRandom() : nullptr;
    // The angle is drawn before the speed, in separate statements, because peers stay in step only
    // if they take the same draws in the same order. Without a shared generator the launch is
    // straight up at 100.
    const float angle = shared ? shared->getF(PI) : HALF_PI;
    const float launchSpeed = (shared ? shared->getF(200.0f) : 0.0f) + 100.0f;
    position = where;
    updateVisuals();
    velocity = Vector(std::cos(angle) * launchSpeed, std::sin(angle) * launchSpeed, 0.0f);
}

void BulletGrenade::bounce(const Vector& where, float, const Vector& newVelocity, float) {
    BulletGrenadeBounceRPC::send(this, Vector(where.x, where.y, 0.0f), Vector(newVelocity.x, newVelocity.y, 0.0f));
}

void BulletGrenade::local_bounce(ReceivedPacket* from, Vector where, Vector newVelocity) {
    if (!acceptFinite(from, {where.x, where.y, where.z, newVelocity.x, newVelocity.y, newVelocity.z},
                      L"A grenade's bounce"))
        return;
    // Clients test no walls or ground themselves, so this is what turns them round and removes any
    // drift since the last call.
    position = where;
    updateVisuals();
    velocity = newVelocity;
    presentationOnly([&] {
        Sound* sound = findSoundResource(L"grenadeBounce");
        if (!sound) return;
        const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
        // An impact leaving speed 150 gives -0.25, one near 0 gives almost -0.5, and 300 or more
        // gives 0.
        const float offset = -0.5f * std::clamp(1.0f - speed / FULL_PITCH_SPEED, 0.0f, 1.0f);
        playSoundAt(sound, position, offset, offset);
    });
}

void BulletGrenade::explode(const Vector& where, float) {
    BulletGrenadeExplodeRPC::send(this, Vector(where.x, where.y, 0.0f));
}

void BulletGrenade::local_explode(ReceivedPacket* from, Vector where) {
    if (!acceptFinite(from, where, L"A grenade's explosion")) return;
    serverOnly([&] {
        // One circle at most is hurt; the grenade goes whether or not one was in reach.
        if (CollisionCircle* hit = firstPlayerCircleHit(playField(), where, BLAST_REACH)) collide(hit);
        bDestroyRequested = true;
    });
    presentationOnly([&] {
        PlayField* field = playField();
        OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_FRONT) : nullptr;
        if (layer) {
            if (isHighDetail())
                layer->appendChild(new SpriteBurstEmitter(findEffectSkin(L"sparkB:1"), 10, position, position.z, 0.0f,
                                                          TWO_PI, 50.0f, 300.0f, 0.5f, 1.0f, 4.0f));
            // Dark red, red and yellow (red in the lowest byte).
            layer->appendChild(new SmokeEmitter(10, 0x80000080u, 0xff0000ffu, 0x8000ffffu, nullptr, where, where.z,
                                                10.0f, 100.0f, 0.0f, TWO_PI, 0.75, 1.5, 1.0f, 2.0f, nullptr, nullptr));
        }
        if (Sound* blast = findSoundResource(L"explosionMedium")) playSoundAt(blast, position, 0.0f, 0.0f);
    });
}

void BulletGrenade::netSerializeState(Packet& packet) {
    Bullet::netSerializeState(packet);
    // A copy serves both directions: when writing it carries the current velocity out, when
    // reading it holds the values until they pass the check. The call takes a pointer to x and
    // fills y too, so the two must stay adjacent in Vector.
    Vector read = velocity;
    packet.doHalfVector2(&read.x);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {read.x, read.y}, L"A grenade's velocity is not a finite number.")) return;
    velocity = Vector(read.x, read.y, 0.0f);
}

// --- Flight -------------------------------------------------------------------------

void BulletGrenade::tick(double time, double delta) {
    Bullet::tick(time, delta);
    const float dt = static_cast<float>(delta);
    spinAngle += spinRate * dt;
    // The velocity changes before the move and the new value is used: rising at 100 with a delta
    // of 0.1, it slows to 74.4 and climbs 7.44.
    velocity = velocity + acceleration * dt;
    const Vector at = position + velocity * dt;
    const Vector turn(0.0f, 0.0f, spinAngle);
    setTransform(nullptr, &at, &turn, nullptr, nullptr);
    // Comes last, so the server tests the place just reached.
    serverOnly([&] { server_tick(); });
}

void BulletGrenade::server_tick() {
    NetRole* role = NetRole::getCurrent();
    if (!role || !role->isServer())
        oqaAssertFailed(L"Assertion failed.", "THEROLE->isServer()", __func__, __FILE__, __LINE__);
    PlayField* field = playField();
    if (!field) return;
    const Vector p = position;
    const float* rect = field->getVisibleRect();
    // The sides reflect only a velocity that points out.
    bool bBounced = false;
    // A grenade may still be outside on the next tick; without the test of direction it would send
    // another bounce each tick until it was back in view. Sideways speed is kept in full, and the
    // top of the view is not tested.
    if (p.x < rect[0] && velocity.x < 0.0f) {
        velocity.x = std::fabs(velocity.x);
        bBounced = true;
    }
    if (p.x > rect[2] && velocity.x > 0.0f) {
        velocity.x = -std::fabs(velocity.x);
        bBounced = true;
    }
    if (p.y < field->getGroundLevel() && velocity.y < 0.0f) {
        // Landing at 180 leaves 90 and bounces; landing at 90 leaves 45, below WEAK_BOUNCE, and
        // explodes. A side hit in the same tick is already in velocity.x, so one call carries
        // both.
        velocity = Vector(0.5f * velocity.x, 0.5f * std::fabs(velocity.y), 0.5f * velocity.z);
        if (velocity.y < WEAK_BOUNCE) explode(p, p.z);
        // Relies on explode having run its handler here already, which sets bDestroyRequested and
        // so holds back a bounce after the blast.
        if (!bDestroyRequested) bounce(p, p.z, velocity, velocity.z);
    } else if (bBounced && !bDestroyRequested) {
        bounce(p, p.z, velocity, velocity.z);
    }
    // Once exploded this tick it explodes no more.
    if (bDestroyRequested) return;
    if (firstPlayerCircleHit(field, p, TOUCH_REACH)) explode(p, p.z);
}
