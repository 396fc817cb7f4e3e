#include "game/enemies/CornFirework.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "fx/FlareEffect.h"
#include "fx/GlintEffect.h"
#include "game/collectibles/CollectiblePopcorn.h"
#include "game/effects/ExpandingRing.h"
#include "game/enemies/CornCob.h"
#include "game/enemies/CornFireworkRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"

OQA_IMPLEMENT_HASHED_CLASS(CornFirework, 0xbb07425bu, OQA_PARENT(Enemy), OQA_LINK_FACTORY(CornFirework))

namespace {
constexpr uint32_t FIREWORK_WHITE = 0xFFFFFFFFu;
constexpr int32_t FIREWORK_HIT_POINTS = 3000;
// Where on the cob the glints leave it, in its own frame.
constexpr float FIREWORK_GLINT_X = 20.0f;
constexpr float FIREWORK_GLINT_Y = 5.0f;
}  // namespace

CornFirework::CornFirework() {
    pSkin = findGameResource<Skin>(L"corn:0");
    points = 6000;
    updateVisuals();
}

void CornFirework::construct(float newScale, const Vector& target, float newExplosionSize) {
    CornFireworkConstructRPC::send(this, newScale, target, newExplosionSize);
}

void CornFirework::local_construct(ReceivedPacket* from, float newScale, Vector target, float newExplosionSize) {
    if (!acceptFinite(from, {newScale, newExplosionSize}, L"A firework's scale or explosion size") ||
        !acceptFinite(from, target, L"A firework's target position"))
        return;
    Enemy::local_construct(from);
    scale = Vector(newScale, newScale, 1.0f);
    updateVisuals();
    targetPosition = target;
    explosionSize = newExplosionSize;
    EnemySetHitPointsRPC::send(this, FIREWORK_HIT_POINTS, -1);
    corncob::createCircles(this);
}

CollectiblePopcorn* CornFirework::createPopcornPiece() { return new CollectiblePopcorn(); }

void CornFirework::tick(double time, double delta) {
    // The server's decisions on the place every peer reached last frame,
    // sent before it moves on: the clients take them before their own step
    // of this frame, so the burst happens at the same place everywhere.
    serverOnly([&] { server_decide(); });
    if (Navigator* nav = navigator.get()) {
        nav->tick(time, delta);
        const Vector turn(rotation.x, rotation.y, nav->heading);
        setTransform(nullptr, &nav->position, &turn, nullptr, nullptr);
    }
    presentationOnly([&] {
        sparkTimer += delta;
        if (sparkTimer < sparkInterval) return;
        sparkTimer = 0.0;
        PlayField* field = playField();
        OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_MIDDLE) : nullptr;
        if (!layer) return;
        const Vector at = local2world(Vector(FIREWORK_GLINT_X, FIREWORK_GLINT_Y, 0.0f));
        layer->appendChild(new GlintEffect(1, FIREWORK_WHITE, at.x, at.y, at.z, 5.0f, 20.0f, 0.0f, TWO_PI, 2.0));
    });
    Enemy::tick(time, delta);
}

void CornFirework::server_decide() {
    if (bDestroyRequested) return;
    // Armed after its first second; a pending request is not repeated.
    if (state == STATE_LAUNCHED) {
        if (stateGoto != STATE_ARMED) gotoState(STATE_ARMED, ARMING_TIME);
        return;
    }
    // Armed with its path used up: it bursts where the path left it.
    const Navigator* nav = navigator.get();
    if (!nav || !nav->firstChild) CornFireworkExplodeRPC::send(this);
}

void CornFirework::local_explode() {
    // A cob bursts once; copies of the call in a flood would each make 32
    // pieces more.
    if (bBurst) return;
    bBurst = true;
    corncob::burst(this, [this] { return createPopcornPiece(); });
    // Removed from every peer; a burst at the path's end gives no points.
    serverOnly([&] { bDestroyRequested = true; });
    presentationOnly([&] {
        if (OqaBase* effects = enemyEffectsLayer()) {
            effects->appendChild(
                new FlareEffect(FIREWORK_WHITE, 0, position.x, position.y, position.z, 4.0f * scale.x, 3.0));
            if (const Quad* ring = findGameResource<Quad>(L"ringC:0"))
                effects->appendChild(new ExpandingRing(*ring, 6, FIREWORK_WHITE, position, position.z,
                                                       ringRadius(explosionSize), 0.5, 2.0));
        }
        for (const wchar_t* name : {L"explosionSmall", L"cornPop"})
            if (Sound* pop = findSoundResource(name)) playSoundAt(pop, position, 0.0f, 0.25f);
    });
}

void CornFirework::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    local_explode();
}

void CornFirework::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    serializeState(packet);
    packet.doHalf(&explosionSize);
    packet.doHalfVector2(&targetPosition.x);
}
