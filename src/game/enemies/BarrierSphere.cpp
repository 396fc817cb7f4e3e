/*
 * Defines a barrier shown through the frames of a texture rather than a single skin. The
 * constructor loads its table, the construct record leads through local_construct to the base and
 * then to one circle, and each change of damage stage calls onDamageStageChanged for the effects.
 * Those effects leave the barrier's own state alone.
 */
#include "game/enemies/BarrierSphere.h"

#include "app/Global.h"
#include "engine/gfx/MathConstants.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/enemies/BarrierParts.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/framework/GameResource.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "engine/gfx/Skin.h"

OQA_IMPLEMENT_HASHED_CLASS(BarrierSphere, 0x40e8398eu, OQA_PARENT(AnchoredBarrier), OQA_LINK_FACTORY(BarrierSphere))

namespace {
// Both damage masks are 0 and the key flag is false, so this kind has no resistance, weakness or
// key. The atom chance is one in two.
const barrier::Kind BARRIERSPHERE_KIND = {L"barrierSphere", 1.0f, 6000, -0.4f, 25000, 1.0f / 2.0f, false, 0, 0, 1,
                            {{0.0f, -4.0f, 22.0f}, {}, {}}};
// Debris kind 7: each piece a random nut, screw or panel.
constexpr int SPHERE_MIXED_DEBRIS = 7;
}  // namespace

BarrierSphere::BarrierSphere() {
    // The base draws its stages from pFrames, starting at firstFrame, so the picture name must be
    // that of a texture.
    pFrames = findTextureResource(BARRIERSPHERE_KIND.picture);
    firstFrame = 0;
    baseHitPoints = BARRIERSPHERE_KIND.baseHitPoints;
    impactPitchOffset = BARRIERSPHERE_KIND.impactPitchOffset;
    barrier::applyKind(*this, BARRIERSPHERE_KIND);
}

void BarrierSphere::construct(Enemy* newAnchor, float hitPointFactor, float newScale, float newBendAngle,
                              float newAngleOffset) {
    BarrierSphereConstructRPC::send(this, newAnchor, hitPointFactor, newScale, newBendAngle, newAngleOffset);
}

void BarrierSphere::local_construct(ReceivedPacket* from, Enemy* newAnchor, float hitPointFactor, float newScale,
                                    float newBendAngle, float newAngleOffset) {
    AnchoredBarrier::local_construct(from, newAnchor, hitPointFactor, newScale, newBendAngle, newAngleOffset);
    // No navigator after the base's set-up means no circle.
    if (!navigator) return;
    barrier::createCircles(this, BARRIERSPHERE_KIND);
}

// Sparks and debris need the effects layer, but the clang plays without it. Its lower and upper
// pitch offsets are equal, so it sounds the same at each stage.
void BarrierSphere::onDamageStageChanged() {
    presentationOnly([&] {
        OqaBase* layer = enemyEffectsLayer();
        if (layer && isHighDetail())
            layer->appendChild(new SpriteBurstEmitter(findGameResource<Skin>(L"sparkB:0"), 10, position, position.z,
                                                      0.0f, TWO_PI, 200.0f, 400.0f, 0.5f, 1.0f, 3.0f));
        if (layer)
            layer->appendChild(new DebrisEmitter(SPHERE_MIXED_DEBRIS, 6, true, position, position.z, HALF_PI, 1.5f * PI,
                                                 300.0f, 100.0f, 0.75f, 1.0f, 1.0, 0.0));
        if (Sound* clang = findSoundResource(L"impactMetal1")) playSoundAt(clang, position, -0.25f, -0.25f);
    });
}
