/*
 * Simulates a cob from a position, velocity, spin and heat that the peers step alike, while the
 * server alone decides bounces, pushes and overheating. A hit without damage changes the server's
 * motion and marks it pending. The next tick first lets the server bounce the cob, send the
 * pending motion and, at full heat, the overheat; only then does the cob move. The overheat deals
 * heat damage through the first collision circle in the name of the last hitter's ship, and the
 * death handler bursts the cob into popcorn.
 */
#include "game/enemies/Corn.h"

#include <algorithm>
#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Skin.h"
#include "engine/net/NetRandom.h"
#include "fx/FlareEffect.h"
#include "game/collectibles/CollectiblePopcorn.h"
#include "game/effects/ExpandingRing.h"
#include "game/enemies/BarrierParts.h"
#include "game/enemies/CornCob.h"
#include "game/enemies/CornRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/HalfPrecision.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/player/PlayerObject.h"
#include "game/vocabulary/DamageType.h"
#include "platform/Color.h"

OQA_IMPLEMENT_HASHED_CLASS(Corn, 0x0026a4b2u, OQA_PARENT(Enemy), OQA_LINK_FACTORY(Corn))

namespace {
// Bytes red 0xFF, green 0, blue 0, alpha 0xFF.
constexpr uint32_t RED = 0xFF0000FFu;
// The one damage type that hurts it: the heat's.
constexpr int32_t HEAT_DAMAGE_TYPE = DAMAGE_HEAT;
// Twice the cob's hit points, so a single overheat is more than enough.
constexpr int32_t HEAT_DAMAGE = 2000;
constexpr int32_t CORN_HIT_POINTS = 1000;
// The spin one push may reach either way.
constexpr float MAX_SPIN = PI;
// Speed added by a shot that hits head-on; a glancing one adds less.
constexpr float PUSH_STRENGTH = 150.0f;
}  // namespace

Corn::Corn() {
    pSkin = findGameResource<Skin>(L"corn:0");
    // Every bit except the heat's is set: inverting 0x100 gives 0xFFFFFEFF. The inversion is done
    // unsigned, then cast to the signed field.
    immuneMask = static_cast<int32_t>(~static_cast<uint32_t>(HEAT_DAMAGE_TYPE));
    points = 10000;
    updateVisuals();
}

void Corn::construct(const Vector& where, float speed, float newHeading, float newScale, float newHeatRate) {
    CornConstructRPC::send(this, where, speed, newHeading, newScale, newHeatRate);
}

void Corn::local_construct(ReceivedPacket* from, Vector where, float speed, float newHeading, float newScale,
                           float newHeatRate) {
    // Checked before anything is changed, so a refused record leaves the cob without circles;
    // local_overheat allows for that.
    if (!acceptFinite(from, where, L"A corn position") ||
        !acceptFinite(from, {speed, newHeading, newScale, newHeatRate}, L"A corn speed, heading, scale or heat rate"))
        return;
    Enemy::local_construct(from);
    EnemySetHitPointsRPC::send(this, CORN_HIT_POINTS, -1);
    heading = newHeading;
    headingDir = Vector(std::cos(newHeading), std::sin(newHeading), 0.0f);
    // Heading pi/2 with speed 100 gives a velocity of (0, 100). No speed limits apply here;
    // clampSpeed is used for pushes only.
    velocity = Vector(speed * headingDir.x, speed * headingDir.y, 0.0f);
    cornPosition = where;
    // Both draws in this order on every peer.
    NetRandom& random = enemySharedRandom(from);
    rotation.z = random.getF(TWO_PI);
    scale = Vector(newScale, newScale, 1.0f);
    updateVisuals();
    heatRate = newHeatRate;
    // Subtracting half the range centres the spin on zero, so the cob may start turning either way
    // at up to pi/8.
    spin = random.getF(QUARTER_PI) - PI / 8.0f;
    // The order matters: local_overheat sends its damage through the first circle in the list.
    corncob::createCircles(this);
}

// --- Motion -----------------------------------------------------------------------

uint32_t Corn::colourAt(float h) { return barrier::blendColour(WHITE, RED, h); }

// Scales x and y together, so the direction is kept; z is neither measured nor changed. A velocity
// of (3, 4) has length 5 and becomes (45, 60), length 75.
Vector Corn::clampSpeed(const Vector& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    Vector out = v;
    if (length < MIN_SPEED) {
        // A standstill has no direction to scale: it stays.
        if (length > 0.0f) out = Vector(v.x * MIN_SPEED / length, v.y * MIN_SPEED / length, v.z);
    } else if (length > MAX_SPEED) {
        // (300, 400) has length 500 and becomes (153.6, 204.8), length 256.
        out = Vector(v.x * MAX_SPEED / length, v.y * MAX_SPEED / length, v.z);
    }
    return out;
}

// Keeps a cob in the bottom fifth from gliding sideways with hardly any rise or fall. With bottom
// 0 and height 600 it acts below y 120: a vertical speed of 3 becomes 10, -3 becomes -10, and
// exactly 0 becomes -10, so the cob sinks until the edge bounces it. Applying it twice changes
// nothing more, as a speed of 10 is no longer under the floor.
Vector Corn::floorBottomSpeed(const Vector& v, float y, float bottom, float height) {
    Vector out = v;
    if (y < bottom + 0.2f * height && std::fabs(v.y) < MIN_BOTTOM_SPEED_Y)
        out.y = v.y > 0.0f ? MIN_BOTTOM_SPEED_Y : -MIN_BOTTOM_SPEED_Y;
    return out;
}

void Corn::local_setMotion(ReceivedPacket* from, Vector where, Vector newVelocity, float newRotation, float newSpin) {
    if (!acceptFinite(from, where, L"A corn position") || !acceptFinite(from, newVelocity, L"A corn velocity") ||
        !acceptFinite(from, {newRotation, newSpin}, L"A corn rotation or spin"))
        return;
    cornPosition = where;
    rotation.z = newRotation;
    updateVisuals();
    spin = newSpin;
    velocity = newVelocity;
    // The floor reads the new position, so it comes after the assignment above. Without a play
    // field the velocity stays as received.
    if (PlayField* field = playField()) {
        const float* rect = field->getVisibleRect();
        velocity = floorBottomSpeed(velocity, cornPosition.y, rect[3], rect[1] - rect[3]);
    }
}

// Rounds first and applies the floor afterwards, the order in which a client gets the same values.
// The floor's 10 is exact in half precision, so it travels unchanged.
void Corn::server_sendMotion() {
    bMotionPending = false;
    // The server keeps what the clients read, with their floor applied, so
    // the peers go on alike.
    cornPosition = asHalfVector2(cornPosition);
    velocity = asHalfVector2(velocity);
    rotation.z = asHalf(rotation.z);
    updateVisuals();
    spin = asHalf(spin);
    if (PlayField* field = playField()) {
        const float* rect = field->getVisibleRect();
        velocity = floorBottomSpeed(velocity, cornPosition.y, rect[3], rect[1] - rect[3]);
    }
    CornSetMotionRPC::send(this, cornPosition, velocity, rotation.z, spin);
}

void Corn::tick(double time, double delta) {
    const float dt = static_cast<float>(delta);
    PlayField* field = playField();
    const float* rect = field ? field->getVisibleRect() : nullptr;
    // The server's decisions on the state every peer reached last frame, sent
    // before it moves on: the clients take them before their own step of
    // this frame, so every peer takes the same steps from the same state.
    if (rect) serverOnly([&] { server_decide(rect); });
    // Moves the true position, never the drawn one, so the shake cannot build up into drift or
    // affect the bounces.
    cornPosition = cornPosition + velocity * dt;
    if (rect) {
        const float bottom = rect[3];
        const float height = rect[1] - rect[3];
        // Heat changes only in the outer fifths and is kept in the middle. At a heat rate of 0.25
        // a cold cob needs 4 seconds near the top to reach 1, and the cap lets it reach exactly 1,
        // which server_decide tests for.
        if (cornPosition.y > bottom + 0.8f * height) heat = std::min(heat + heatRate * dt, 1.0f);
        if (cornPosition.y < bottom + 0.2f * height) heat = std::max(heat - heatRate * dt, 0.0f);
    }
    const Vector turn(rotation.x, rotation.y, rotation.z + spin * dt);
    shakePhase = std::fmod(shakePhase + 4.0f * dt, 1.0f);
    // fmod keeps the sign of its first operand, so a negative phase is lifted back into range.
    if (shakePhase < 0.0f) shakePhase += 1.0f;
    const float a = 2.0f * heat;
    const float u = shakePhase - 0.25f;
    // Per phase cycle x swings three times and y twice, which at four cycles a second is 12 and 8
    // swings a second. The reach is twice the heat: none when cold, 2 units at full heat.
    const Vector drawn(cornPosition.x + a * std::cos(6.0f * PI * u), cornPosition.y + a * std::sin(4.0f * PI * u),
                       cornPosition.z);
    setTransform(nullptr, &drawn, &turn, nullptr, nullptr);
    color = colourAt(heat);

    Enemy::tick(time, delta);
}

void Corn::server_decide(const float* rect) {
    // Turns the cob round only while it is outside and still heading out. One that is beyond the
    // right edge with velocity -100 is already returning, and flipping it again would trap it
    // there.
    if ((cornPosition.x < rect[0] && velocity.x < 0.0f) || (cornPosition.x > rect[2] && velocity.x > 0.0f)) {
        velocity.x = -velocity.x;
        bMotionPending = true;
    }
    if ((cornPosition.y > rect[1] && velocity.y > 0.0f) || (cornPosition.y < rect[3] && velocity.y < 0.0f)) {
        velocity.y = -velocity.y;
        bMotionPending = true;
    }
    // The motion goes out before the overheat, so clients have the server's latest position before
    // the cob bursts.
    if (bMotionPending) server_sendMotion();
    if (heat >= 1.0f) CornOverheatRPC::send(this);
}

void Corn::local_overheat(ReceivedPacket* from) {
    // A cob a peer never constructed has no circle to take the heat.
    BasicLink* firstLink = collisionCircles.firstChild;
    CollisionCircle* first = firstLink ? asLiveCircle(firstLink) : nullptr;
    if (!first) return;
    // With no hitter recorded, or a player without a ship, the damage is dealt with a null
    // attacker.
    PlayerInfo* player = lastHitter.get();
    GameObject* ship = player ? player->pPlayerObject.get() : nullptr;
    first->damageOwner(from, ship, HEAT_DAMAGE, HEAT_DAMAGE_TYPE, false, Vector(0.0f, 0.0f, 0.0f));
}

// --- Hits and death ------------------------------------------------------------------

void Corn::local_onZeroDamageTaken(ReceivedPacket* from, GameObject* attacker, const Vector& hitPosition) {
    Enemy::local_onZeroDamageTaken(from, attacker, hitPosition);
    if (!acceptFinite(from, hitPosition, L"A hit position")) return;
    // Set on every peer, since local_overheat reads it on each. A hit without an owning player
    // leaves the earlier hitter in place.
    if (attacker && attacker->playerOwner) lastHitter.set(attacker->playerOwner.get());
    serverOnly([&] {
        const Vector toHit = hitPosition - cornPosition;
        const float length = std::sqrt(toHit.x * toHit.x + toHit.y * toHit.y);
        // Unit direction from the cob's centre to the hit. A hit exactly at the centre has no
        // direction, and the test avoids dividing by zero.
        const Vector n = length > 0.0f ? Vector(toHit.x / length, toHit.y / length, 0.0f) : Vector();
        const float h = attacker ? attacker->heading : 0.0f;
        const float c = std::cos(h);
        const float s = std::sin(h);
        // The cross product of the hit direction and the shot's heading: a shot flying right
        // (heading 0) that strikes the top, n = (0, 1), adds -1, a clockwise turn.
        spin = std::clamp(spin + n.x * s - n.y * c, -MAX_SPIN, MAX_SPIN);
        // The dot product measures how squarely the shot hits. Flying right into the left side, n
        // = (-1, 0), gives p = -150, and n * p = (150, 0) drives the cob right. A shot at right
        // angles to n gives no push, only spin.
        const float p = PUSH_STRENGTH * (n.x * c + n.y * s);
        velocity = clampSpeed(velocity + n * p);
        // Sent at the start of the next tick, with the bounces.
        bMotionPending = true;
    });
    clientOnly([&] {
        if (Sound* thump = findSoundResource(L"impactFeather")) playSoundAt(thump, cornPosition, -0.25f, 0.25f);
    });
}

void Corn::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    // A cob pops once; copies of the call in a flood would each make 32
    // pieces more.
    if (bPopped) return;
    // Set before the burst and the parent's handler, so a call arriving during either returns at
    // once.
    bPopped = true;
    Enemy::local_onDeath(from, killer);
    corncob::burst(this, [] { return new CollectiblePopcorn(); });
    presentationOnly([&] {
        if (OqaBase* effects = enemyEffectsLayer()) {
            effects->appendChild(
                new FlareEffect(WHITE, 0, cornPosition.x, cornPosition.y, cornPosition.z, 4.0f * scale.x, 3.0));
            if (const Quad* ring = findGameResource<Quad>(L"ringC:0")) {
                // The ring is sized from the cob's scaled picture width, or 0 without a skin.
                const float width = pSkin ? pSkin->size.width : 0.0f;
                effects->appendChild(
                    new ExpandingRing(*ring, 6, WHITE, position, position.z, scale.x * width, 0.5, 2.0));
            }
        }
        for (const wchar_t* name : {L"explosionSmall", L"cornPop"})
            if (Sound* pop = findSoundResource(name)) playSoundAt(pop, position, 0.0f, 0.25f);
    });
}

// Reading and writing share these calls, so their order is the packet's layout and must match on
// both sides. The position and velocity travel as x and y only; shakePhase, bMotionPending and
// bPopped are not carried.
void Corn::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    doObjectRef(packet, lastHitter);
    packet.doHalfVector2(&cornPosition.x);
    packet.doHalfVector2(&velocity.x);
    packet.doHalf(&spin);
    packet.doHalf(&heatRate);
    packet.doHalf(&heat);
}
