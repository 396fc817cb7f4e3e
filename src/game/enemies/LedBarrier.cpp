#include "game/enemies/LedBarrier.h"

#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "game/effects/SmokeEmitter.h"
#include "game/enemies/BarrierParts.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/LedBarrierRPCs.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"

OQA_IMPLEMENT_HASHED_CLASS(LedBarrier, hashClassName(L"LedBarrier"), OQA_PARENT(EnemyDamageStage),
                           OQA_LINK_FACTORY(LedBarrier))

LedBarrier::LedBarrier() {
    bCountedInStatistics = false;
    keyGlowSize = barrier::KEY_GLOW_SIZE;
    maxDamagePerHit = barrier::MAX_DAMAGE_PER_HIT;
    pLedFrames = findTextureResource(L"barrier5damageLeds");
    // One stage per frame of the display (one on an engine without pictures).
    classprop_numDamageStages = pLedFrames && !pLedFrames->skins.empty() ? static_cast<int32_t>(pLedFrames->skins.size()) : 1;
    pointsPerStage = 0;
    // The first picture comes from showDamageStage.
    pSkin = nullptr;
    updateVisuals();
}

LedBarrier::~LedBarrier() { anchor.setTarget(nullptr); }

void LedBarrier::local_construct(Enemy* newAnchor, float hitPointFactor, float newScale, float newBendAngle,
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

void LedBarrier::tick(double time, double delta) {
    Navigator* nav = navigator.get();
    if (nav) {
        nav->tick(time, delta);
        const float facing = nav->getFacing();
        const Vector turn(0.0f, 0.0f, barrier::rotationZ(facing, angleOffset, bendAngle));
        setTransform(nullptr, &nav->position, &turn, nullptr, nullptr);
        // The display rides on the body's origin, turned without the bend.
        clientOnly([&] {
            const Vector at = local2world(pBodySkin ? pBodySkin->origin : Vector());
            const Vector displayTurn(0.0f, 0.0f, facing + HALF_PI + angleOffset);
            const Vector displayScale = scale * ledScale;
            ledDisplay.setTransform(nullptr, &at, &displayTurn, &displayScale, nullptr);
        });
    }
    serverOnly([&] {
        if (bAnchored && !anchor.get() && !bDestroyRequested) {
            LedBarrierVanishRPC::send(this);
            bDestroyRequested = true;
        }
    });
    Enemy::tick(time, delta);
}

void LedBarrier::render() {
    Enemy::render();
    ledDisplay.render();
}

void LedBarrier::netSerializeState(Packet& packet) {
    EnemyDamageStage::netSerializeState(packet);
    Enemy* anchorRead = anchor.get();
    barrier::serializeState(packet, *this, &anchorRead, &bAnchored, &bendAngle, &angleOffset);
    if (!packet.bWriting) anchor.set(anchorRead);
}

void LedBarrier::showDamageStage() {
    barrier::showFrame(*this, pBodySkin, bendAngle);
    if (!pLedFrames || damageStage < 0 || damageStage >= static_cast<int32_t>(pLedFrames->skins.size())) return;
    Skin* frame = pLedFrames->skins[static_cast<size_t>(damageStage)];
    if (ledDisplay.pSkin != frame) {
        ledDisplay.pSkin = frame;
        ledDisplay.updateVisuals();
    }
    ledDisplay.color = barrier::ledColour(damageStage, classprop_numDamageStages);
}

void LedBarrier::local_onDamageTaken(GameObject* attacker, bool bDead, const Vector& hitPosition) {
    EnemyDamageStage::local_onDamageTaken(attacker, bDead, hitPosition);
    barrier::playHitSound(hitPosition, impactPitchOffset);
}

void LedBarrier::local_onDeath(GameObject* killer) {
    Enemy::local_onDeath(killer);
    const float s = scale.x;
    barrier::addDeathSparks(position, s);
    presentationOnly([&] {
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(new SmokeEmitter(8, 0u, 0xFF0040FFu, 0xFF000040u, nullptr, position, position.z,
                                                10.0f * s, 50.0f * s, 0.0f, TWO_PI, 1.5, 2.0, 0.75f * s, 1.5f * s,
                                                nullptr, nullptr));
        if (Sound* boom = findSoundResource(L"explosionMedium")) playSoundAt(boom, position, 0.0f, 0.0f);
    });
}

void LedBarrier::local_vanish() { barrier::vanish(*this); }
