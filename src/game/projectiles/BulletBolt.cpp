/*
 * Flies a bolt in a straight line and lets only the server decide what it hits. construct sends
 * the start values and local_construct stores them; a replicated copy gets its speed, scale and
 * colour from netSerializeState, and netPostReplicate then applies the scale. Each tick moves the
 * bolt before the server tests the new position and the client side picks the animation frame.
 */
#include "game/projectiles/BulletBolt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/BulletBoltRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "game/projectiles/StraightFlight.h"
#include "platform/Color.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletBolt, hashClassName(L"BulletBolt"), OQA_PARENT(Bullet), OQA_LINK_FACTORY(BulletBolt))

BulletBolt::BulletBolt() {
    // A random starting phase keeps bolts made together from animating in step.
    animationPhase = programRandomFraction();
    if (OQA && OQA->pResourceManager) pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"debugGroup:0", true));
    updateVisuals();
}

// Until this is called the bolt keeps the debug skin; the new frames show at the next animate.
void BulletBolt::setFrames(const wchar_t* textureName) {
    frames = findTextureResource(textureName);
    animationRate = 4.0f;
}

// --- Remote calls -------------------------------------------------------------------

void BulletBolt::construct(uint32_t colour, const Vector& where, float, float angle, float newSpeed, float newScale) {
    // The unnamed float is ignored, and z is flattened to 0 before sending.
    BulletBoltConstructRPC::send(this, Vector(where.x, where.y, 0.0f), angle, newSpeed, newScale, colour);
}

void BulletBolt::local_construct(ReceivedPacket* from, uint32_t colour, Vector where, float angle, float newSpeed,
                                 float newScale) {
    // Everything is tested before anything is stored, so a refused call leaves the bolt unchanged.
    if (!acceptFinite(from, {where.x, where.y, where.z, angle, newSpeed, newScale},
                      L"A bolt's position, angle, speed or scale"))
        return;
    // No player owns a bolt, so it counts no shot fired and its hits add to no player's tally.
    setPlayerOwner(nullptr);
    position = where;
    updateVisuals();
    heading = angle;
    headingDir = Vector(std::cos(angle), std::sin(angle), 0.0f);
    rotation.z = angle;
    updateVisuals();
    speed = newSpeed;
    uniformScale = newScale;
    color = swapRedBlue(colour);
}

void BulletBolt::netPostReplicate() {
    setScale(uniformScale);
    // A copy made by a join while the game is paused is drawn before it ever ticks.
    clientOnly([&] { animate(0.0); });
}

void BulletBolt::netSerializeState(Packet& packet) {
    Bullet::netSerializeState(packet);
    // The floats are read into locals so that a bad value never reaches the members; when writing,
    // the locals carry the current values.
    float speedRead = speed;
    float scaleRead = uniformScale;
    packet.doHalf(&speedRead);
    packet.doHalf(&scaleRead);
    // Any bit pattern is a usable colour, so this one goes straight into the member.
    packet.doColor(&color);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {speedRead, scaleRead}, L"A bolt's speed or scale is not a finite number.")) return;
    speed = speedRead;
    uniformScale = scaleRead;
}

// --- Flight -------------------------------------------------------------------------

void BulletBolt::tick(double, double delta) {
    flyStraight(this, speed, delta);
    serverOnly([&] { server_testHits(); });
    clientOnly([&] { animate(delta); });
}

void BulletBolt::server_testHits() {
    PlayField* field = playField();
    // Without a play field neither the hit test nor the removal below runs. The hit radius grows
    // with the scale: 8 at scale 1, 12 at 1.5.
    if (!field) return;
    // The first circle in list order that the bolt touches.
    if (CollisionCircle* circle = firstPlayerCircleHit(field, position, 8.0f * scale.x)) collide(circle);
    // Out of sight: gone on every peer.
    if (!isVisible()) bDestroyRequested = true;
}

void BulletBolt::animate(double delta) {
    // A delta of 0, as netPostReplicate passes, just shows the frame for the current phase.
    animationPhase = advancePhase(animationPhase, animationRate, delta);
    // Without frames (a bare base) the debug skin stays.
    Skin* skin = frames ? frameAtPhase(frames->skins, static_cast<int>(frames->skins.size()), animationPhase) : nullptr;
    if (!skin || skin == pSkin) return;
    pSkin = skin;
    updateVisuals();
}
