/*
 * Flies a ball in a straight line, lets the server hit player-side circles with it, and draws it
 * through a SunGlow that it owns. The construct call reaches every peer, where local_construct
 * sets the place, heading and speed; after that each peer moves its own copy in tick. The glow is
 * no child of the ball, so followGlow has to run after a move or a change of scale. Later state
 * updates carry speed, scale and colour, and netPostReplicate applies the scale.
 */
#include "game/projectiles/BulletEnergyBall.h"

#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Skin.h"
#include "game/effects/SunGlow.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/projectiles/BulletBolt.h"
#include "game/projectiles/BulletEnergyBallRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "game/projectiles/StraightFlight.h"
#include "platform/Color.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletEnergyBall, hashClassName(L"BulletEnergyBall"), OQA_PARENT(Bullet),
                           OQA_LINK_FACTORY(BulletEnergyBall))

namespace {
// The corona ripples this many times as fast as a sun's.
constexpr double GLOW_SPEED_UP = 16.0;
}  // namespace

BulletEnergyBall::BulletEnergyBall() {
    bDiesOnHit = false;
    // Without a resource manager there is no glow, so the other methods test for it before use.
    if (OQA && OQA->pResourceManager) {
        pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"sun:0", true));
        // White, with an orange corona (red in the lowest byte).
        glow = std::make_unique<SunGlow>(0xffffffffu, L"godcorona2:0", 0xff00c0ffu, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    setScale(1.25f);
    followGlow();
}

BulletEnergyBall::~BulletEnergyBall() = default;

void BulletEnergyBall::followGlow() {
    // The glow copies Xform, so the ball's own has to be brought up to date first.
    updateVisuals();
    if (!glow) return;
    glow->postXform = Xform;
    glow->updateVisuals();
}

// --- Remote calls -------------------------------------------------------------------

void BulletEnergyBall::construct(uint32_t colour, const Vector& where, float, float angle, float newSpeed,
                                 float newScale) {
    BulletEnergyBallConstructRPC::send(this, Vector(where.x, where.y, 0.0f), angle, newSpeed, newScale, colour);
}

void BulletEnergyBall::local_construct(ReceivedPacket* from, uint32_t colour, Vector where, float angle, float newSpeed,
                                       float newScale) {
    // Checked before any field is written, so a refused call leaves the ball as it was.
    if (!acceptFinite(from, {where.x, where.y, where.z, angle, newSpeed, newScale},
                      L"An energy ball's position, angle, speed or scale"))
        return;
    setPlayerOwner(nullptr);
    position = where;
    updateVisuals();
    heading = angle;
    headingDir = Vector(std::cos(angle), std::sin(angle), 0.0f);
    rotation.z = angle;
    followGlow();
    speed = newSpeed;
    uniformScale = newScale;
    // The call brings 0xAARRGGBB but color keeps red in the lowest byte: 0xffff8000 becomes
    // 0xff0080ff.
    color = swapRedBlue(colour);
}

void BulletEnergyBall::netPostReplicate() {
    setScale(uniformScale);
    followGlow();
}

void BulletEnergyBall::netSerializeState(Packet& packet) {
    Bullet::netSerializeState(packet);
    // Reading goes through locals, so a broken or refused packet leaves speed and uniformScale
    // alone; when writing, they carry the current values out.
    float speedRead = speed;
    float scaleRead = uniformScale;
    packet.doHalf(&speedRead);
    packet.doHalf(&scaleRead);
    packet.doColor(&color);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {speedRead, scaleRead}, L"An energy ball's speed or scale is not a finite number."))
        return;
    speed = speedRead;
    uniformScale = scaleRead;
}

// --- Flight -------------------------------------------------------------------------

void BulletEnergyBall::tick(double time, double delta) {
    flyStraight(this, speed, delta);
    followGlow();
    bool bGone = false;
    // The reach grows with the scale: 50 * 1.25 = 62.5 units at the constructor's scale.
    serverOnly([&] {
        // It flies on: a circle still under it is hit again next tick.
        if (CollisionCircle* hit = firstPlayerCircleHit(playField(), position, 50.0f * scale.x)) collide(hit);
        if (!isVisible()) {
            bDestroyRequested = true;
            bGone = true;
        }
    });
    if (bGone || !glow) return;
    // Time and delta are scaled alike so the glow's clock and steps agree: a tick of 0.02 s
    // advances it by 0.32 s.
    glow->tick(time * GLOW_SPEED_UP, delta * GLOW_SPEED_UP);
}

void BulletEnergyBall::render() {
    if (glow) glow->render();
}
