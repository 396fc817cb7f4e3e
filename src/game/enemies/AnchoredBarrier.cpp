/*
 * Shows a barrier's damage by picking a frame from a texture supplied from outside, and provides
 * the vanish message and the explosion for its death. The stage count set in the constructor and
 * the frame lookup belong together: the texture needs that many frames in a row from firstFrame.
 */
#include "game/enemies/AnchoredBarrier.h"

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "fx/ExplosionEffect.h"
#include "game/enemies/AnchoredBarrierRPCs.h"
#include "game/enemies/BarrierParts.h"

OQA_IMPLEMENT_HASHED_CLASS(AnchoredBarrier, hashClassName(L"AnchoredBarrier"), OQA_PARENT(EnemyDamageStage),
                           OQA_LINK_FACTORY(AnchoredBarrier))

namespace {
constexpr int32_t ANCHORED_BARRIER_STAGES = 3;
}

AnchoredBarrier::AnchoredBarrier() { classprop_numDamageStages = ANCHORED_BARRIER_STAGES; }

void AnchoredBarrier::showDamageStage() {
    if (!pFrames) return;
    // With firstFrame 3, stage 2 shows frame 5. An index outside the texture leaves the current
    // picture in place.
    const int32_t frame = firstFrame + damageStage;
    if (frame < 0 || frame >= static_cast<int32_t>(pFrames->skins.size())) return;
    barrier::showFrame(*this, pFrames->skins[static_cast<size_t>(frame)], bendAngle);
}

void AnchoredBarrier::sendVanish() { AnchoredBarrierVanishRPC::send(this); }

BasicLink* AnchoredBarrier::newDeathCloud(float s) const {
    // s scales distances and sizes alike; the new object is handed to the caller and not kept
    // here.
    return new ExplosionEffect(8, 0xFF0080FFu, position.x, position.y, position.z, 10.0f * s, 75.0f * s, 0.0f,
                               TWO_PI, 1.5, 2.0, 0.75f * s, 1.5f * s);
}
