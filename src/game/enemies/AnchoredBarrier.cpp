#include "game/enemies/AnchoredBarrier.h"

#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "fx/ExplosionEffect.h"
#include "game/enemies/AnchoredBarrierRPCs.h"
#include "game/enemies/BarrierParts.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"

OQA_IMPLEMENT_HASHED_CLASS(AnchoredBarrier, hashClassName(L"AnchoredBarrier"), OQA_PARENT(EnemyDamageStage),
                           OQA_LINK_FACTORY(AnchoredBarrier))

namespace {
constexpr int32_t ANCHORED_BARRIER_STAGES = 3;
}

AnchoredBarrier::AnchoredBarrier() {
    bCountedInStatistics = false;
    keyGlowSize = barrier::KEY_GLOW_SIZE;
    maxDamagePerHit = barrier::MAX_DAMAGE_PER_HIT;
    classprop_numDamageStages = ANCHORED_BARRIER_STAGES;
    pointsPerStage = 0;
    pSkin = nullptr;
    updateVisuals();
}

AnchoredBarrier::~AnchoredBarrier() { anchor.setTarget(nullptr); }

void AnchoredBarrier::local_construct(Enemy* newAnchor, float hitPointFactor, float newScale, float newBendAngle,
                                      float newAngleOffset) {
    if (!barrier::acceptConstruct(this, newAnchor, hitPointFactor, newScale, newBendAngle, newAngleOffset)) return;
    Enemy::local_construct();
    anchor.set(newAnchor);
    bAnchored = anchor.get() != nullptr;
    setScale(newScale);
    updateVisuals();
    bendAngle = newBendAngle;
    angleOffset = newAngleOffset;
    maxHitPoints = barrier::hitPoints(baseHitPoints, hitPointFactor);
    EnemySetHitPointsRPC::send(this, maxHitPoints, -1);
}

void AnchoredBarrier::tick(double time, double delta) {
    if (Navigator* nav = navigator.get()) {
        nav->tick(time, delta);
        const Vector turn(0.0f, 0.0f, barrier::rotationZ(nav->getFacing(), angleOffset, bendAngle));
        setTransform(nullptr, &nav->position, &turn, nullptr, nullptr);
    }
    serverOnly([&] {
        if (bAnchored && !anchor.get() && !bDestroyRequested) {
            AnchoredBarrierVanishRPC::send(this);
            bDestroyRequested = true;
        }
    });
    Enemy::tick(time, delta);
}

void AnchoredBarrier::netSerializeState(Packet& packet) {
    EnemyDamageStage::netSerializeState(packet);
    Enemy* anchorRead = anchor.get();
    barrier::serializeState(packet, *this, &anchorRead, &bAnchored, &bendAngle, &angleOffset);
    if (!packet.bWriting) anchor.set(anchorRead);
}

void AnchoredBarrier::showDamageStage() {
    if (!pFrames) return;
    const int32_t frame = firstFrame + damageStage;
    if (frame < 0 || frame >= static_cast<int32_t>(pFrames->skins.size())) return;
    barrier::showFrame(*this, pFrames->skins[static_cast<size_t>(frame)], bendAngle);
}

void AnchoredBarrier::local_onDamageTaken(GameObject* attacker, bool bDead, const Vector& hitPosition) {
    EnemyDamageStage::local_onDamageTaken(attacker, bDead, hitPosition);
    barrier::playHitSound(hitPosition, impactPitchOffset);
}

void AnchoredBarrier::local_onDeath(GameObject* killer) {
    Enemy::local_onDeath(killer);
    const float s = scale.x;
    barrier::addDeathSparks(position, s);
    presentationOnly([&] {
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(new ExplosionEffect(8, 0xFF0080FFu, position.x, position.y, position.z, 10.0f * s,
                                                   75.0f * s, 0.0f, TWO_PI, 1.5, 2.0, 0.75f * s, 1.5f * s));
        if (Sound* boom = findSoundResource(L"explosionMedium")) playSoundAt(boom, position, 0.0f, 0.0f);
    });
}

void AnchoredBarrier::local_vanish() { barrier::vanish(*this); }
