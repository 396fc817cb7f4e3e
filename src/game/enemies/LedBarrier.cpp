/*
 * Keeps a small damage display in step with the barrier that carries it. The constructor takes the
 * number of damage stages from the display's texture, showDamageStage() uses the stage as an index
 * into those frames, and placeAfterMove() puts the display back on the body after a move.
 */
#include "game/enemies/LedBarrier.h"

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "game/effects/SmokeEmitter.h"
#include "game/enemies/BarrierParts.h"
#include "game/enemies/LedBarrierRPCs.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"

OQA_IMPLEMENT_HASHED_CLASS(LedBarrier, hashClassName(L"LedBarrier"), OQA_PARENT(EnemyDamageStage),
                           OQA_LINK_FACTORY(LedBarrier))

LedBarrier::LedBarrier() {
    pLedFrames = findTextureResource(L"barrier5damageLeds");
    // One stage per frame of the display (one on an engine without pictures).
    classprop_numDamageStages = pLedFrames && !pLedFrames->skins.empty() ? static_cast<int32_t>(pLedFrames->skins.size()) : 1;
}

void LedBarrier::placeAfterMove(float facing) {
    // The display rides on the body's origin, turned without the bend.
    clientOnly([&] {
        // Goes through the barrier's current transform, so the barrier must have been moved before
        // this runs.
        const Vector at = local2world(pBodySkin ? pBodySkin->origin : Vector());
        const Vector displayTurn(0.0f, 0.0f, facing + HALF_PI + angleOffset);
        const Vector displayScale = scale * ledScale;
        ledDisplay.setTransform(nullptr, &at, &displayTurn, &displayScale, nullptr);
    });
}

void LedBarrier::render() {
    Enemy::render();
    ledDisplay.render();
}

void LedBarrier::showDamageStage() {
    barrier::showFrame(*this, pBodySkin, bendAngle);
    // Keeps the index inside the frames; with no texture the body is still shown and the display
    // is left as it was.
    if (!pLedFrames || damageStage < 0 || damageStage >= static_cast<int32_t>(pLedFrames->skins.size())) return;
    Skin* frame = pLedFrames->skins[static_cast<size_t>(damageStage)];
    // The visuals are refreshed only for a new picture, while the colour below is set on every
    // call.
    if (ledDisplay.pSkin != frame) {
        ledDisplay.pSkin = frame;
        ledDisplay.updateVisuals();
    }
    ledDisplay.color = barrier::ledColour(damageStage, classprop_numDamageStages);
}

void LedBarrier::sendVanish() { LedBarrierVanishRPC::send(this); }

BasicLink* LedBarrier::newDeathCloud(float s) const {
    return new SmokeEmitter(8, 0u, 0xFF0040FFu, 0xFF000040u, nullptr, position, position.z, 10.0f * s, 50.0f * s,
                            0.0f, TWO_PI, 1.5, 2.0, 0.75f * s, 1.5f * s, nullptr, nullptr);
}
