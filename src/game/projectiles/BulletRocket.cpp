/*
 * Moves a straight-flying explosive shell, draws it, and turns its hit into a cleared field and a
 * blast. construct sends the launch to the peers, and local_construct keeps the speed only after
 * the numbers have been accepted. From then on tick moves the rocket on each peer, while the frame
 * animation and exhaust run on clients alone. On a hit, local_onCollideAt lets the base class act
 * first, then splits the burst between the server's shock wave and the presenting clients' rings,
 * shake and sound.
 */
#include "game/projectiles/BulletRocket.h"

#include <algorithm>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/Shockwave.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/BulletRocketRPCs.h"
#include "game/projectiles/SatelliteShell.h"
#include "game/projectiles/StraightFlight.h"
#include "game/vocabulary/DamageType.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletRocket, hashClassName(L"BulletRocket"), OQA_PARENT(Bullet),
                           OQA_LINK_FACTORY(BulletRocket))

namespace {

// Shared by the server's shock wave and the clients' rings, so the picture keeps matching the area
// that is hit.
constexpr float ROCKET_BLAST_RADIUS = 1000.0f;
// The three rings: colour and rate (2, 2.67 and 4 seconds).
struct RocketRing {
    uint32_t colour;
    double rate;
};
constexpr RocketRing ROCKET_RINGS[3] = {{0xff00ffffu, 0.5}, {0xff0080ffu, 0.375}, {0xff0000ffu, 0.25}};

}  // namespace

BulletRocket::BulletRocket() {
    damage = 5000;
    damageTypeMask = DAMAGE_FIRE;
    // A random start keeps rockets fired together from showing the same frame in step.
    animPhase = programRandomFraction();
    exhaust.width = 16.0f;
    exhaust.speed = 256.0f;
    exhaust.colour = 0xff0040ffu;
    if (OQA && OQA->pResourceManager) {
        pFrames = findTextureResource(L"satelliteRocket");
        if (pFrames && !pFrames->skins.empty()) pSkin = pFrames->skins[0];
    }
    updateVisuals();
}

void BulletRocket::construct(PlayerInfo* owner, const Vector& where, float, float angle, float newSpeed) {
    BulletRocketConstructRPC::send(this, owner, Vector(where.x, where.y, 0.0f), angle, newSpeed);
}

void BulletRocket::local_construct(ReceivedPacket* from, PlayerInfo* owner, Vector where, float angle, float newSpeed) {
    // The speed is checked before placeShell runs, so a bad one leaves the rocket untouched; it is
    // stored only once the placing has succeeded too.
    if (!acceptFinite(from, {newSpeed}, L"A rocket's position, angle or speed")) return;
    if (placeShell(from, this, owner, where, angle, L"A rocket's position, angle or speed")) speed = newSpeed;
}

void BulletRocket::tick(double time, double delta) {
    // A true result from flyShell ends the tick here, before the frame or the exhaust is advanced.
    if (flyShell(this, speed, delta)) return;
    clientOnly([&] {
        animPhase = advancePhase(animPhase, 4.0f, delta);
        if (pFrames && !pFrames->skins.empty()) {
            const int n = static_cast<int>(pFrames->skins.size());
            // With 8 frames a phase of 0.3 gives 2.4, so frame 2; the clamp keeps a phase of
            // exactly 1 from indexing frame 8.
            const int frame = std::clamp(static_cast<int>(animPhase * static_cast<float>(n)), 0, n - 1);
            if (pSkin != pFrames->skins[static_cast<size_t>(frame)]) {
                pSkin = pFrames->skins[static_cast<size_t>(frame)];
                updateVisuals();
            }
        }
        // Taken after flyShell has moved the rocket, so the trail starts 20 units behind its new
        // place.
        exhaust.position = local2world(Vector(-20.0f, 0.0f, 0.0f));
        exhaust.angle = heading + PI;
        exhaust.tick(time, delta);
    });
}

void BulletRocket::render() {
    exhaust.render();
    GameObject::render();
}

void BulletRocket::local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector at) {
    Bullet::local_onCollideAt(from, circle, at);
    PlayField* field = playField();
    // Every egg and enemy shot in play is gone, on every peer.
    if (OqaBase* shots = field ? field->getLayer(LAYER_ENEMY_BULLETS) : nullptr) shots->deleteChildren();
    // The burst is centred on the rocket's own position, not on the hit point; one copy serves
    // damage, rings and sound.
    const Vector here = position;
    serverOnly([&] {
        if (PlayerInfo* owner = playerOwner.get())
            Shockwave::create(owner, 1000, 100, DAMAGE_FIRE, here, here.z, ROCKET_BLAST_RADIUS, 0.5);
    });
    presentationOnly([&] {
        if (OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_FRONT) : nullptr)
            if (Quad* ring = findGameResource<Quad>(L"ringC:0"))
                for (const RocketRing& r : ROCKET_RINGS)
                    layer->appendChild(
                        new ExpandingRing(*ring, 6, r.colour, here, here.z, ROCKET_BLAST_RADIUS, 0.5, r.rate));
        if (field) field->shakeCamera(0.1f, 1.5f);
        if (Sound* bang = findSoundResource(L"explosionMissile")) playSoundAt(bang, here, 0.0f, 0.25f);
    });
}

void BulletRocket::netSerializeState(Packet& packet) {
    // The base state has to come first on both the writing and the reading side, since fields are
    // matched by order alone.
    Bullet::netSerializeState(packet);
    serializeStraightSpeed(packet, speed, L"A rocket's speed is not a finite number.");
}
