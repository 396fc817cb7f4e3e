/*
 * Flies a glop straight ahead and turns its impact into an area blast. Placing, flight and the
 * replication of speed are left to helpers shared with other shots, so the code here adds the
 * animation and the impact. Clients step through the texture's frames while it flies. When it
 * collides, the server creates the shock wave that does the area damage, and peers with a
 * presentation show a ring and play a splash at the same spot.
 */
#include "game/projectiles/BulletFluGlop.h"

#include <algorithm>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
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
#include "game/projectiles/BulletFluGlopRPCs.h"
#include "game/projectiles/SatelliteShell.h"
#include "game/projectiles/StraightFlight.h"
#include "game/vocabulary/DamageType.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletFluGlop, hashClassName(L"BulletFluGlop"), OQA_PARENT(Bullet),
                           OQA_LINK_FACTORY(BulletFluGlop))

namespace {
constexpr uint32_t GLOP_RING_COLOUR = 0xff00ff80u;
constexpr float GLOP_BLAST_RADIUS = 250.0f;
}  // namespace

BulletFluGlop::BulletFluGlop() {
    damage = 1000;
    damageTypeMask = DAMAGE_CORN;
    // A random start keeps glops fired together from animating in step.
    animPhase = programRandomFraction();
    if (OQA && OQA->pResourceManager) {
        pFrames = findTextureResource(L"bulletFluGlop");
        if (pFrames && !pFrames->skins.empty()) pSkin = pFrames->skins[0];
    }
    updateVisuals();
}

void BulletFluGlop::construct(PlayerInfo* owner, const Vector& where, float, float angle, float newSpeed) {
    BulletFluGlopConstructRPC::send(this, owner, Vector(where.x, where.y, 0.0f), angle, newSpeed);
}

void BulletFluGlop::local_construct(ReceivedPacket* from, PlayerInfo* owner, Vector where, float angle,
                                    float newSpeed) {
    // newSpeed is tested before placeShell runs, so a bad speed leaves the glop unplaced; speed is
    // then stored only if placeShell accepts the rest.
    if (!acceptFinite(from, {newSpeed}, L"A glop's position, angle or speed")) return;
    if (placeShell(from, this, owner, where, angle, L"A glop's position, angle or speed")) speed = newSpeed;
}

void BulletFluGlop::tick(double, double delta) {
    if (flyShell(this, speed, delta)) return;
    clientOnly([&] {
        animPhase = advancePhase(animPhase, 1.0f, delta);
        if (!pFrames || pFrames->skins.empty()) return;
        const int n = static_cast<int>(pFrames->skins.size());
        // Folding the phase plays the frames forwards, then backwards. With 4 frames, phases 0.25
        // and 0.75 both fold to 0.25 and show frame 2; phase 0.5 would give 4, which the clamp
        // holds at 3.
        const float folded = animPhase < 0.5f ? animPhase : 1.0f - animPhase;
        const int frame = std::clamp(static_cast<int>(folded * 2.0f * static_cast<float>(n)), 0, n - 1);
        // Most ticks keep the same frame when the frame rate is high, so the update of the visuals
        // is skipped.
        if (pSkin == pFrames->skins[static_cast<size_t>(frame)]) return;
        pSkin = pFrames->skins[static_cast<size_t>(frame)];
        updateVisuals();
    });
}

void BulletFluGlop::local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector at) {
    Bullet::local_onCollideAt(from, circle, at);
    // Both effects are centred on the glop itself, not on the contact point at.
    const Vector here = position;
    serverOnly([&] {
        // Without an owner there is no shock wave.
        if (PlayerInfo* owner = playerOwner.get())
            Shockwave::create(owner, 700, 100, DAMAGE_CORN, here, here.z, GLOP_BLAST_RADIUS, 1.0);
    });
    presentationOnly([&] {
        // A missing layer or ring picture drops only the ring; the sound is looked up separately
        // and still plays. The ring shares the shock wave's radius, so it shows the reach of the
        // blast.
        PlayField* field = playField();
        if (OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_FRONT) : nullptr)
            if (Quad* ring = findGameResource<Quad>(L"ringC:0"))
                layer->appendChild(
                    new ExpandingRing(*ring, 6, GLOP_RING_COLOUR, here, here.z, GLOP_BLAST_RADIUS, 0.5, 1.0));
        if (Sound* splash = findSoundResource(L"bulletFluGlopSound")) playSoundAt(splash, here, -0.1f, 0.1f);
    });
}

void BulletFluGlop::netSerializeState(Packet& packet) {
    Bullet::netSerializeState(packet);
    // animPhase is not sent: it affects only the picture, and each client runs its own.
    serializeStraightSpeed(packet, speed, L"A glop's speed is not a finite number.");
}
