/*
 * Turns the boss's remote calls into a bending arm and its shots. A reach call changes targets and
 * a shared speed; tick then eases the values, advances the wiggle and has layout rebuild the
 * lattice from them, so the picture follows a call gradually. Numbers from a call are rounded to
 * halves before use, which keeps the sender's copy equal to those that read the record. Bolts
 * leave from the position the call carries, so the bend does not affect them.
 */
#include "game/bosses/BossJellyfishTentacle.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Matrix.h"
#include "engine/gfx/Quad.h"
#include "engine/net/NetRandom.h"
#include "game/bosses/BossJellyfishRPCs.h"
#include "game/bosses/BossMoves.h"
#include "game/effects/FadingFlash.h"
#include "game/enemies/EnemyField.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/HalfPrecision.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/paths/MeshSkin.h"
#include "game/projectiles/BulletBolt5.h"

OQA_IMPLEMENT_HASHED_CLASS(BossJellyfishTentacle, 0xbe1c4311u, OQA_PARENT(Enemy),
                           OQA_LINK_FACTORY(BossJellyfishTentacle))

namespace {
// The muzzle flash: red as a renderable stores it, its start size and fade.
constexpr uint32_t TENTACLE_FLASH_COLOUR = 0xff0000ffu;
constexpr float TENTACLE_FLASH_SCALE = 3.0f;
constexpr double TENTACLE_FLASH_FADE = 2.0;
// Given as both ends of the pitch range, so the zap does not vary from shot to shot.
constexpr float TENTACLE_ZAP_PITCH = 1.5f;
// The tip's fire point, in reach lengths ahead of the base.
constexpr float TENTACLE_FIRE_REACH = 1.5f;
// Negative, so at rest the second control point lies on the opposite side of the base from the
// fire point.
constexpr float TENTACLE_REST_REACH = -3.0f;
}  // namespace

// The order matters: rest() takes its lengths from the picture and layout() writes into the skin,
// so both must exist first. Without a picture L is 0, which puts the rest values and the fire
// point on the base instead of failing.
BossJellyfishTentacle::BossJellyfishTentacle() {
    pQuad = findGameResource<Quad>(L"bossJellyfishTentacle:0");
    auto* mesh = new MeshSkin();
    mesh->init(COLUMNS, ROWS);
    if (pQuad) mesh->setFromQuad(pQuad, false, false, false);
    pSkin = mesh;
    bOwnsSkin = true;
    rest();
    layout();
}

void BossJellyfishTentacle::rest() {
    const float l = reachLength();
    reachPoint.setValue(Vector(TENTACLE_REST_REACH * l, 0.0f, 0.0f));
    tipAngle.setValue(PI);
    tipRadius.setValue(l);
}

// The cast is unchecked and relies on the constructor having stored a MeshSkin; a skin of another
// kind in pSkin would break layout().
MeshSkin* BossJellyfishTentacle::lattice() const { return static_cast<MeshSkin*>(pSkin); }

// The unit for the arm's proportions: a picture 96 wide gives L = 32, a rest reach of -96 and a
// fire point 48 ahead of the base.
float BossJellyfishTentacle::reachLength() const { return pQuad ? pQuad->size.width / 3.0f : 0.0f; }

Vector BossJellyfishTentacle::firePoint() {
    // The frame without the lattice's bend.
    Matrix frame = postXform;
    // Works on a copy, so the matrix handed over by the boss stays unchanged for drawing.
    applyXform(&frame);
    return transformPoint(Vector(TENTACLE_FIRE_REACH * reachLength(), 0.0f, 0.0f), frame);
}

void BossJellyfishTentacle::layout() {
    const float l = reachLength();
    // The root swings half a radian either side of the base angle: a phase of 0 adds 0.5, pi/2
    // adds nothing and pi takes 0.5 away. At 2 radians a second one swing there and back lasts
    // about 3.14 s.
    const float a = baseAngle + WIGGLE_BEND * std::cos(wigglePhase);
    const Vector p1(l * std::cos(a), l * std::sin(a), 0.0f);
    // The reach point circles its eased value at a fixed 20 units, whatever the picture's size, so
    // the arm keeps moving when no reach is under way.
    const Vector p2 =
        reachPoint.value + Vector(WIGGLE_REACH * std::cos(wigglePhase), WIGGLE_REACH * std::sin(wigglePhase), 0.0f);
    // Direction and distance are eased apart and joined here, so a change of angle alone carries
    // the tip round an arc about the base. At rest, pi and L give (-L, 0).
    const Vector p3(tipRadius.value * std::cos(tipAngle.value), tipRadius.value * std::sin(tipAngle.value), 0.0f);
    MeshSkin* mesh = lattice();
    mesh->layoutAlongCurve(p1, p2, p3);
    mesh->buildStripIndices();
}

// --- Calls -------------------------------------------------------------------------

void BossJellyfishTentacle::construct(const Vector& offset, float angle) {
    BossJellyfishTentacleConstructRPC::send(this, offset, angle);
}

void BossJellyfishTentacle::local_construct(ReceivedPacket* from, Vector offset, float angle) {
    // Tested before the enemy's set-up, so a refused record leaves the tentacle as its constructor
    // made it.
    if (!acceptFinite(from, {offset.x, offset.y, angle}, L"A jellyfish tentacle's offset or angle")) return;
    Enemy::local_construct(from);
    // As the record carries them, so that the sender's own copy agrees.
    baseAngle = asHalf(angle);
    // Drawn from the shared random numbers, so the peers get the same phase as long as they make
    // their draws in the same order.
    wigglePhase = enemySharedRandom(from).getF(TWO_PI);
    if (Navigator* nav = navigator.get()) nav->local_jumpTo(nullptr, asHalfVector2(offset), 0.0f);
}

void BossJellyfishTentacle::local_reach(ReceivedPacket* from, Vector point, float angle, float radius, float speed) {
    if (!acceptFinite(from, {point.x, point.y, angle, radius, speed}, L"A jellyfish tentacle's reach")) return;
    // The rounded speed is tested, because a tiny positive one such as 1e-9 becomes 0 as a half
    // and the ease would never end.
    if (!acceptCondition(from, asHalf(speed) > 0.0f, L"A jellyfish tentacle's reach speed is not above 0.")) return;
    const float s = asHalf(speed);
    // One speed for all three, so that they arrive together: a speed of 2 takes half a second.
    reachPoint.speed = s;
    tipAngle.speed = s;
    tipRadius.speed = s;
    reachPoint.setTarget(asHalfVector2(point));
    tipAngle.setTarget(asHalf(angle));
    tipRadius.setTarget(asHalf(radius));
}

void BossJellyfishTentacle::local_attackTentacle(ReceivedPacket* from, Vector position, float angle, int32_t mode) {
    if (!acceptFinite(from, {position.x, position.y, angle}, L"A jellyfish tentacle's shot")) return;
    const Vector at = asHalfVector2(position);
    float heading = asHalf(angle);
    // The draw runs from 0 to pi/4, and taking off pi/8 centres it: a draw of pi/16 turns the shot
    // by -pi/16. Other modes draw nothing, so the mode must be the same on each peer or their
    // later draws would differ.
    if (mode == 1) heading += enemySharedRandom(from).getF(QUARTER_PI) - EIGHTH_PI;
    // The bolt is made outside the presentation block, since it belongs to the game on the server
    // too.
    createInOrder<BulletBolt5>(new BulletBolt5(), bossLayer(LAYER_ENEMY_BULLETS),
                               [&](BulletBolt5* bolt) { bolt->construct(BOLT_COLOUR, at, 0.0f, heading, BOLT_SPEED, 1.0f); });
    presentationOnly([&] {
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(new FadingFlash(findSkinResource(L"flareSmall:0"), TENTACLE_FLASH_COLOUR, at.x, at.y,
                                               at.z, TENTACLE_FLASH_SCALE, TENTACLE_FLASH_FADE));
        playBossSound(L"zap5", at, TENTACLE_ZAP_PITCH, TENTACLE_ZAP_PITCH);
    });
}

// --- Frame and state -----------------------------------------------------------------

void BossJellyfishTentacle::tick(double time, double delta) {
    // The navigator and the eased values move first, so that the lattice and the transform below
    // show this frame's state and not the last one's.
    Navigator* nav = navigator.get();
    if (nav) nav->tick(time, delta);
    reachPoint.tick(time, delta);
    tipAngle.tick(time, delta);
    tipRadius.tick(time, delta);
    wigglePhase = std::fmod(static_cast<float>(static_cast<double>(wigglePhase) + WIGGLE_RATE * delta), TWO_PI);
    // fmod keeps the sign of its input, so a negative step can leave a phase below 0. Adding 2 pi
    // to something like -1e-9 rounds to 2 pi itself, which the next test turns into 0 to keep the
    // upper end excluded.
    if (wigglePhase < 0.0f) wigglePhase += TWO_PI;
    if (wigglePhase >= TWO_PI) wigglePhase = 0.0f;
    layout();
    if (nav) {
        const Vector turn(0.0f, 0.0f, nav->facing);
        setTransform(nullptr, &nav->position, &turn, nullptr, nullptr);
    }
    Enemy::tick(time, delta);
}

// Reading and writing share this one sequence, so a field moved or added here changes the format
// for both sides. The base angle and the phase pass through locals and are stored only once the
// whole set has been accepted.
void BossJellyfishTentacle::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    reachPoint.serialize(packet);
    tipAngle.serialize(packet);
    tipRadius.serialize(packet);
    float base = baseAngle;
    float wiggle = wigglePhase;
    packet.doHalf(&base);
    packet.doHalf(&wiggle);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet,
                           {reachPoint.from.x, reachPoint.from.y, reachPoint.to.x, reachPoint.to.y, reachPoint.progress,
                            tipAngle.speed, tipAngle.from, tipAngle.to, tipAngle.progress, tipRadius.speed,
                            tipRadius.from, tipRadius.to, tipRadius.progress, base, wiggle},
                           L"A jellyfish tentacle's shape is not a finite number.")) {
        // The values were read in place: back to the rest pose.
        rest();
        return;
    }
    baseAngle = base;
    wigglePhase = wiggle;
}
