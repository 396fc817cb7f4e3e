/*
 * Flies a bullet in a straight line on every peer from a single construct call. local_construct
 * fixes direction and speed, and tick then moves each copy locally, with the server testing hits
 * and visibility and clients choosing a frame. Replicated state carries the speed too, and a
 * client picks its frame straight after it arrives.
 */
#include "game/projectiles/BulletDroppings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/BulletDroppingsRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletDroppings, hashClassName(L"BulletDroppings"), OQA_PARENT(Bullet),
                           OQA_LINK_FACTORY(BulletDroppings))

BulletDroppings::BulletDroppings() {
    frames = findTextureResource(L"bulletDroppings");
    // A random start keeps droppings made together from animating in unison.
    animationPhase = programRandomFraction();
    if (OQA && OQA->pResourceManager) pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"debugGroup:0", true));
    updateVisuals();
}

void BulletDroppings::construct(const Vector& where, float, float angle, float newSpeed, float newScale) {
    BulletDroppingsConstructRPC::send(this, Vector(where.x, where.y, 0.0f), angle, newSpeed, newScale);
}

void BulletDroppings::local_construct(ReceivedPacket* from, Vector where, float angle, float newSpeed, float newScale) {
    // Checked before any member is written, so a refused call leaves the bullet as it was.
    if (!acceptFinite(from, {where.x, where.y, where.z, angle, newSpeed, newScale},
                      L"Droppings' position, angle, speed or scale"))
        return;
    setPlayerOwner(nullptr);
    position = where;
    updateVisuals();
    heading = angle;
    // A unit vector, cached so that tick needs no trigonometry: angle 0 gives (1, 0, 0).
    headingDir = Vector(std::cos(angle), std::sin(angle), 0.0f);
    rotation.z = angle;
    updateVisuals();
    speed = newSpeed;
    setScale(newScale);
}

void BulletDroppings::netSerializeState(Packet& packet) {
    Bullet::netSerializeState(packet);
    // Read into a local first, so a bad number never reaches the member that moves the bullet.
    float speedRead = speed;
    packet.doHalf(&speedRead);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {speedRead}, L"Droppings' speed is not a finite number.")) return;
    speed = speedRead;
}

void BulletDroppings::netPostReplicate() {
    Bullet::netPostReplicate();
    // A delta of 0 selects the frame without advancing the phase.
    clientOnly([&] { animate(0.0); });
}

void BulletDroppings::tick(double, double delta) {
    // Every peer flies, the step taken in double precision.
    const double step = static_cast<double>(speed) * delta;
    // At speed 300 and a delta of 0.02 the step is 6 units; heading 0 adds all of it to x.
    position = Vector(static_cast<float>(position.x + headingDir.x * step),
                      static_cast<float>(position.y + headingDir.y * step),
                      static_cast<float>(position.z + headingDir.z * step));
    updateVisuals();
    // Runs after the move, so hits and visibility are judged at the new position.
    serverOnly([&] { server_testHits(); });
    clientOnly([&] { animate(delta); });
}

void BulletDroppings::server_testHits() {
    if (CollisionCircle* hit = firstPlayerCircleHit(playField(), position, 8.0f)) collide(hit);
    // Out of sight: gone on every peer.
    if (!isVisible()) bDestroyRequested = true;
}

void BulletDroppings::animate(double delta) {
    // Keeps only the fraction of a cycle: 0.9 + 0.2 wraps to 0.1.
    float phase = std::fmod(animationPhase + static_cast<float>(delta), 1.0f);
    // fmod keeps the sign of its input, so a negative delta can leave -0.25, which becomes 0.75.
    if (phase < 0.0f) phase += 1.0f;
    animationPhase = phase;
    if (!frames || frames->skins.empty()) return;
    const int n = static_cast<int>(frames->skins.size());
    // With 8 frames, phase 0.5 gives index 4. The cap matters when adding 1 to a tiny negative
    // phase rounds to exactly 1, which would index one past the end.
    const int index = std::min(static_cast<int>(static_cast<float>(n) * animationPhase), n - 1);
    Skin* skin = frames->skins[static_cast<size_t>(index)];
    if (skin == pSkin) return;
    pSkin = skin;
    updateVisuals();
}
