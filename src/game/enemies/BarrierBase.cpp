/*
 * Runs the shared life of a barrier, from its construct call to its death or vanishing.
 * local_construct checks the values, ties the anchor and sets the hit points; tick then copies the
 * navigator's position, turns the picture and lets the kind place its parts. The stored bend and
 * offset feed the turn in tick and its inverse in updateLook, so both must use barrier::rotationZ.
 */
#include "game/enemies/BarrierBase.h"

#include "engine/core/rpc/RPC.h"
#include "game/enemies/BarrierParts.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"

BarrierBase::BarrierBase() {
    bCountedInStatistics = false;
    keyGlowSize = barrier::KEY_GLOW_SIZE;
    maxDamagePerHit = barrier::MAX_DAMAGE_PER_HIT;
    pointsPerStage = 0;
    // The first picture comes from showDamageStage.
    pSkin = nullptr;
    updateVisuals();
}

BarrierBase::~BarrierBase() { anchor.setTarget(nullptr); }

void BarrierBase::local_construct(ReceivedPacket* from, Enemy* newAnchor, float hitPointFactor, float newScale,
                                  float newBendAngle, float newAngleOffset) {
    // A refused call returns before the base or any field is touched.
    if (!barrier::acceptConstruct(from, this, newAnchor, hitPointFactor, newScale, newBendAngle, newAngleOffset))
        return;
    Enemy::local_construct(from);
    anchor.set(newAnchor);
    // Remembers that there was an anchor, since a null reference alone cannot tell a lost anchor
    // from one never given.
    bAnchored = anchor.get() != nullptr;
    setScale(newScale);
    updateVisuals();
    bendAngle = newBendAngle;
    angleOffset = newAngleOffset;
    maxHitPoints = barrier::hitPoints(from, baseHitPoints, hitPointFactor);
    EnemySetHitPointsRPC::send(this, maxHitPoints, -1);
}

void BarrierBase::placeAfterMove(float) {}

void BarrierBase::updateLook() {
    // The navigator's outputs come with its tick; the turn the state
    // carries gives the facing back.
    placeAfterMove(rotation.z - barrier::rotationZ(0.0f, angleOffset, bendAngle));
}

void BarrierBase::tick(double time, double delta) {
    if (Navigator* nav = navigator.get()) {
        nav->tick(time, delta);
        const float facing = nav->getFacing();
        const Vector turn(0.0f, 0.0f, barrier::rotationZ(facing, angleOffset, bendAngle));
        setTransform(nullptr, &nav->position, &turn, nullptr, nullptr);
        placeAfterMove(facing);
    }
    // bDestroyRequested keeps the vanish record from being sent again on later ticks. A barrier
    // built without an anchor never enters here.
    serverOnly([&] {
        if (bAnchored && !anchor.get() && !bDestroyRequested) {
            sendVanish();
            bDestroyRequested = true;
        }
    });
    Enemy::tick(time, delta);
}

void BarrierBase::netSerializeState(Packet& packet) {
    EnemyDamageStage::netSerializeState(packet);
    Enemy* anchorRead = anchor.get();
    barrier::serializeState(packet, *this, &anchorRead, &bAnchored, &bendAngle, &angleOffset);
    // After a refused read anchorRead still holds the old anchor, so this sets the same one again.
    if (!packet.bWriting) anchor.set(anchorRead);
}

void BarrierBase::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                                      const Vector& hitPosition) {
    EnemyDamageStage::local_onDamageTaken(from, attacker, bDead, hitPosition);
    barrier::playHitSound(hitPosition, impactPitchOffset);
}

void BarrierBase::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    const float s = scale.x;
    barrier::addDeathSparks(position, s);
    presentationOnly([&] {
        if (OqaBase* layer = enemyEffectsLayer()) layer->appendChild(newDeathCloud(s));
        if (Sound* boom = findSoundResource(L"explosionMedium")) playSoundAt(boom, position, 0.0f, 0.0f);
    });
}

void BarrierBase::local_vanish() { barrier::vanish(*this); }
