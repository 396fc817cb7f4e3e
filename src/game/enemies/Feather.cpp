/*
 * Drives a drifting, spinning enemy that reacts to harmless hits by dropping its coin and being
 * knocked about. local_construct sets the motion, partly from the shared generator, and tick
 * advances it on every peer. The server alone works out a push and then sends the complete motion,
 * which local_setMotion copies in. The server also removes a feather that drifts out of sight.
 */
#include "game/enemies/Feather.h"

#include <algorithm>
#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRandom.h"
#include "fx/FlareEffect.h"
#include "game/collectibles/CollectibleFloatingCoin.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/FeatherRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "engine/gfx/Skin.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(Feather, 0xff2250ffu, OQA_PARENT(Enemy), OQA_LINK_FACTORY(Feather))

namespace {
constexpr int32_t FEATHER_HIT_POINTS = 10;
constexpr int32_t FEATHER_POINTS = 999;
// Every damage type but the blast.
constexpr int32_t FEATHER_IMMUNE = static_cast<int32_t>(~static_cast<uint32_t>(DAMAGE_BLAST));
// Bytes 0xCC red, green and blue, alpha 0xFF: light grey.
constexpr uint32_t FEATHER_FLARE = 0xFFCCCCCCu;

struct Circle {
    float x, y, r;
};
// Offsets from the feather's position, then the radius. Neighbours overlap, and together they
// reach from x = -35 - 30 = -65 to x = 65 + 25 = 90.
constexpr Circle FEATHER_CIRCLES[] = {{15.0f, 10.0f, 30.0f}, {-35.0f, 10.0f, 30.0f}, {65.0f, 5.0f, 25.0f}};
}  // namespace

Feather::Feather() {
    pSkin = findGameResource<Skin>(L"henterpriseCutscene:1");
    immuneMask = FEATHER_IMMUNE;
    points = FEATHER_POINTS;
    updateVisuals();
}

// --- Remote calls -------------------------------------------------------------------

void Feather::construct(const Vector& where, float speed, float newHeading, float newScale, int32_t newCoinType) {
    FeatherConstructRPC::send(this, where, speed, newHeading, newScale, newCoinType);
}

void Feather::local_construct(ReceivedPacket* from, Vector where, float speed, float newHeading, float newScale,
                              int32_t newCoinType) {
    // Tested before anything changes, so refused values leave the feather as it was and take no
    // shared draws. where.z is not tested because it is dropped below.
    if (!acceptFinite(from, {where.x, where.y, speed, newHeading, newScale},
                      L"A feather's place, speed, heading or scale"))
        return;
    Enemy::local_construct(from);
    EnemySetHitPointsRPC::send(this, FEATHER_HIT_POINTS, -1);
    heading = newHeading;
    headingDir = Vector(std::cos(newHeading), std::sin(newHeading), 0.0f);
    velocity = headingDir * speed;
    const Vector at(where.x, where.y, 0.0f);
    // The two shared draws in this order on every peer.
    const Vector turn(rotation.x, rotation.y, enemySharedRandom(from).getF(TWO_PI));
    setTransform(nullptr, &at, &turn, nullptr, nullptr);
    setScale(newScale);
    coinType = newCoinType;
    // Centres the draw on zero so that feathers can turn either way: a draw of 0 gives -pi/8
    // radians per second, a draw of pi/4 gives +pi/8.
    spin = enemySharedRandom(from).getF(QUARTER_PI) - PI / 8.0f;
    for (const Circle& c : FEATHER_CIRCLES) CollisionCircle::create(this, Vector(c.x, c.y, 0.0f), c.r);
}

// Overwrites the motion and adds nothing to it, so a peer that had drifted from the server is
// brought back in line.
void Feather::local_setMotion(ReceivedPacket* from, Vector where, Vector newVelocity, float rotationZ, float newSpin) {
    if (!acceptFinite(from, {where.x, where.y, newVelocity.x, newVelocity.y, rotationZ, newSpin},
                      L"A feather's place, velocity, turn or spin"))
        return;
    const Vector at(where.x, where.y, 0.0f);
    const Vector turn(rotation.x, rotation.y, rotationZ);
    setTransform(nullptr, &at, &turn, nullptr, nullptr);
    velocity = Vector(newVelocity.x, newVelocity.y, 0.0f);
    spin = newSpin;
}

// --- Hits ---------------------------------------------------------------------------

void Feather::push(const Vector& centre, const Vector& hitPosition, float attackerHeading, float* spinInOut,
                   Vector* velocityInOut) {
    // n points from the centre to the hit. An attacker heading along +x that hits the top, n = (0,
    // 1), changes the spin by -1 and pushes nothing. One that hits the left side, n = (-1, 0),
    // leaves the spin alone and gives p = -PUSH, so n * p = (PUSH, 0).
    const Vector n = normalizeVector(hitPosition - centre);
    const float c = std::cos(attackerHeading);
    const float s = std::sin(attackerHeading);
    *spinInOut = std::clamp(*spinInOut + n.x * s - n.y * c, -TWO_PI, TWO_PI);
    // n enters twice, here and in n * p, so its sign cancels: the push follows the attacker's
    // heading whichever side was hit, and shrinks as the hit becomes more glancing.
    const float p = PUSH * (n.x * c + n.y * s);
    Vector v = *velocityInOut + n * p;
    // A feather at half of MIN_SPEED is doubled to reach it. One with no velocity stays still, as
    // it has no direction to scale and the division would be by zero.
    const float length = std::hypot(v.x, v.y);
    // A floor, no ceiling.
    if (length > 0.0f && length < MIN_SPEED) v = v * (MIN_SPEED / length);
    *velocityInOut = v;
}

void Feather::local_onZeroDamageTaken(ReceivedPacket* from, GameObject* attacker, const Vector& hitPosition) {
    Enemy::local_onZeroDamageTaken(from, attacker, hitPosition);
    if (!acceptFinite(from, hitPosition, L"A hit position")) return;
    serverOnly([&] {
        // Done before the attacker test, so the coin drops even when the attacker is gone, and
        // before the push, so the coin starts with the feather's old velocity.
        server_releaseCoin();
        // An attacker that is gone pushes nothing.
        if (!attacker) return;
        push(position, hitPosition, attacker->heading, &spin, &velocity);
        // push has already changed the server's own spin and velocity; the peers receive the
        // results and need not repeat the calculation.
        FeatherSetMotionRPC::send(this, position, velocity, rotation.z, spin);
    });
    presentationOnly([&] {
        if (Sound* thump = findSoundResource(L"impactFeather")) playSoundAt(thump, position, -0.25f, 0.25f);
    });
}

void Feather::server_releaseCoin() {
    if (coinType == 0) return;
    PlayField* field = playField();
    // Copied because coinType is cleared before the coin is built. Clearing it makes later hits
    // return at the first test, so a feather drops one coin at most.
    const int32_t type = coinType;
    coinType = 0;
    createInOrder<CollectibleFloatingCoin>(
        new CollectibleFloatingCoin(), field ? field->getLayer(LAYER_COLLECTIBLES) : nullptr,
        [&](CollectibleFloatingCoin* coin) { coin->construct(type, position, velocity); });
}

void Feather::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    presentationOnly([&] {
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(
                new FlareEffect(FEATHER_FLARE, 0, position.x, position.y, position.z, 4.0f * scale.x, 3.0));
    });
}

void Feather::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    // Local copies serve both directions. When writing they are only sent; when reading, the
    // members change only after all three values have arrived without an error.
    Vector v = velocity;
    float spinRead = spin;
    int32_t coin = coinType;
    packet.doHalfVector2(&v.x);
    packet.doHalf(&spinRead);
    packet.doInt(&coin);
    if (packet.bWriting || packet.hasError()) return;
    velocity = Vector(v.x, v.y, 0.0f);
    spin = spinRead;
    coinType = coin;
}

// --- Tick ---------------------------------------------------------------------------

bool Feather::isLeaving(const float* rect, const Vector& at, const Vector& v) { return isLeavingRect(rect, at, v); }

void Feather::tick(double time, double delta) {
    const float dt = static_cast<float>(delta);
    // At a velocity of 100 and a delta of 0.02 the feather moves 2 units; spin is scaled by time
    // in the same way.
    const Vector at = position + velocity * dt;
    const Vector turn(rotation.x, rotation.y, rotation.z + spin * dt);
    setTransform(nullptr, &at, &turn, nullptr, nullptr);
    serverOnly([&] {
        PlayField* field = playField();
        // Uses the position just moved to. Being out of sight is not enough: a feather outside the
        // edge but heading inward is kept, so one can start off screen and drift in.
        if (field && !isVisible() && isLeaving(field->getVisibleRect(), position, velocity)) bDestroyRequested = true;
    });
    Enemy::tick(time, delta);
}
