/*
 * Describes a LED barrier by one table and applies it in two steps. The constructor fills the
 * fields that need no outside values; the sent construct record then reaches local_construct,
 * which hands anchor, factor, scale, bend and offset to the base before it makes the circles.
 */
#include "game/enemies/Barrier5B1.h"

#include "game/enemies/BarrierParts.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/framework/GameResource.h"
#include "engine/gfx/Skin.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(Barrier5B1, 0xa6f0d84fu, OQA_PARENT(LedBarrier), OQA_LINK_FACTORY(Barrier5B1))

namespace {
// Three equal circles stand in a row 22 apart. With radius 12 each, neighbours overlap by 2 units,
// so moving or shrinking one can open a gap.
const barrier::Kind BARRIER5B1_KIND = {L"barrier5:3", 1.0f, 1000, -0.1f, 10000, 1.0f / 60.0f, true, DAMAGE_CORN, DAMAGE_CRAZY, 3, {{0.0f, 0.0f, 12.0f}, {-22.0f, 0.0f, 12.0f}, {22.0f, 0.0f, 12.0f}}};
}

Barrier5B1::Barrier5B1() {
    pBodySkin = findGameResource<Skin>(BARRIER5B1_KIND.picture);
    ledScale = BARRIER5B1_KIND.ledScale;
    baseHitPoints = BARRIER5B1_KIND.baseHitPoints;
    impactPitchOffset = BARRIER5B1_KIND.impactPitchOffset;
    barrier::applyKind(*this, BARRIER5B1_KIND);
}

void Barrier5B1::construct(Enemy* newAnchor, float hitPointFactor, float newScale, float newBendAngle, float newAngleOffset) {
    Barrier5B1ConstructRPC::send(this, newAnchor, hitPointFactor, newScale, newBendAngle, newAngleOffset);
}

void Barrier5B1::local_construct(ReceivedPacket* from, Enemy* newAnchor, float hitPointFactor, float newScale,
                                 float newBendAngle, float newAngleOffset) {
    LedBarrier::local_construct(from, newAnchor, hitPointFactor, newScale, newBendAngle, newAngleOffset);
    if (!navigator) return;
    barrier::createCircles(this, BARRIER5B1_KIND);
}
