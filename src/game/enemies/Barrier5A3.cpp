/*
 * Builds a LED barrier from a table that the constructor and local_construct both read, so a
 * change of the numbers belongs in the table. Object creation sets looks, base hit points, rewards
 * and damage masks. The construct record later brings anchor, scale and bend, and then the circles
 * are added.
 */
#include "game/enemies/Barrier5A3.h"

#include "game/enemies/BarrierParts.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/framework/GameResource.h"
#include "engine/gfx/Skin.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(Barrier5A3, 0xa6f0d830u, OQA_PARENT(LedBarrier), OQA_LINK_FACTORY(Barrier5A3))

namespace {
// The pitch offset of -0.2 makes playHitSound use the range -0.2 to -0.1. The middle circle sits 2
// units up.
const barrier::Kind BARRIER5A3_KIND = {L"barrier5:2", 0.75f, 2000, -0.2f, 15000, 1.0f / 70.0f, true, DAMAGE_CORN, DAMAGE_CRAZY, 3, {{0.0f, 2.0f, 16.0f}, {-22.0f, 0.0f, 12.0f}, {22.0f, 0.0f, 12.0f}}};
}

Barrier5A3::Barrier5A3() {
    pBodySkin = findGameResource<Skin>(BARRIER5A3_KIND.picture);
    ledScale = BARRIER5A3_KIND.ledScale;
    baseHitPoints = BARRIER5A3_KIND.baseHitPoints;
    impactPitchOffset = BARRIER5A3_KIND.impactPitchOffset;
    barrier::applyKind(*this, BARRIER5A3_KIND);
}

void Barrier5A3::construct(Enemy* newAnchor, float hitPointFactor, float newScale, float newBendAngle, float newAngleOffset) {
    Barrier5A3ConstructRPC::send(this, newAnchor, hitPointFactor, newScale, newBendAngle, newAngleOffset);
}

void Barrier5A3::local_construct(ReceivedPacket* from, Enemy* newAnchor, float hitPointFactor, float newScale,
                                 float newBendAngle, float newAngleOffset) {
    LedBarrier::local_construct(from, newAnchor, hitPointFactor, newScale, newBendAngle, newAngleOffset);
    if (!navigator) return;
    barrier::createCircles(this, BARRIER5A3_KIND);
}
