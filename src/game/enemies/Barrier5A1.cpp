/*
 * Defines a LED barrier whose looks, toughness, rewards and hit area all come from one table. The
 * constructor copies the picture and numbers, and applyKind sets points, drop and damage masks.
 * construct only sends the record; its handler, local_construct, runs the base's set-up and then
 * builds the circles.
 */
#include "game/enemies/Barrier5A1.h"

#include "game/enemies/BarrierParts.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/framework/GameResource.h"
#include "engine/gfx/Skin.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(Barrier5A1, 0xa6f0d82eu, OQA_PARENT(LedBarrier), OQA_LINK_FACTORY(Barrier5A1))

namespace {
// The side circles at x -22 and 22 with radius 12 reach from -34 to 34; the middle one overlaps
// both, so no gap is left.
const barrier::Kind BARRIER5A1_KIND = {L"barrier5:0", 0.75f, 500, 0.0f, 10000, 1.0f / 90.0f, true, DAMAGE_CORN, DAMAGE_CRAZY, 3, {{0.0f, 2.0f, 12.0f}, {-22.0f, 0.0f, 12.0f}, {22.0f, 0.0f, 12.0f}}};
}

Barrier5A1::Barrier5A1() {
    pBodySkin = findGameResource<Skin>(BARRIER5A1_KIND.picture);
    ledScale = BARRIER5A1_KIND.ledScale;
    baseHitPoints = BARRIER5A1_KIND.baseHitPoints;
    impactPitchOffset = BARRIER5A1_KIND.impactPitchOffset;
    barrier::applyKind(*this, BARRIER5A1_KIND);
}

void Barrier5A1::construct(Enemy* newAnchor, float hitPointFactor, float newScale, float newBendAngle, float newAngleOffset) {
    Barrier5A1ConstructRPC::send(this, newAnchor, hitPointFactor, newScale, newBendAngle, newAngleOffset);
}

void Barrier5A1::local_construct(ReceivedPacket* from, Enemy* newAnchor, float hitPointFactor, float newScale,
                                 float newBendAngle, float newAngleOffset) {
    LedBarrier::local_construct(from, newAnchor, hitPointFactor, newScale, newBendAngle, newAngleOffset);
    if (!navigator) return;
    barrier::createCircles(this, BARRIER5A1_KIND);
}
