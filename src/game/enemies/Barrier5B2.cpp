/*
 * Sets up a LED barrier in two stages from one table: fixed values in the constructor, circles
 * once the construct record has arrived. construct changes nothing by itself; the work is done in
 * local_construct, which must let the base finish first because its navigator decides whether
 * circles are made.
 */
#include "game/enemies/Barrier5B2.h"

#include "game/enemies/BarrierParts.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/framework/GameResource.h"
#include "engine/gfx/Skin.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(Barrier5B2, 0xa6f0d850u, OQA_PARENT(LedBarrier), OQA_LINK_FACTORY(Barrier5B2))

namespace {
// The middle circle has radius 20 and the side ones 16, so the row reaches from -38 to 38 in local
// units.
const barrier::Kind BARRIER5B2_KIND = {L"barrier5:4", 1.0f, 2000, -0.2f, 12000, 1.0f / 50.0f, true, DAMAGE_CORN, DAMAGE_CRAZY, 3, {{0.0f, 0.0f, 20.0f}, {-22.0f, 0.0f, 16.0f}, {22.0f, 0.0f, 16.0f}}};
}

Barrier5B2::Barrier5B2() {
    pBodySkin = findGameResource<Skin>(BARRIER5B2_KIND.picture);
    ledScale = BARRIER5B2_KIND.ledScale;
    baseHitPoints = BARRIER5B2_KIND.baseHitPoints;
    impactPitchOffset = BARRIER5B2_KIND.impactPitchOffset;
    barrier::applyKind(*this, BARRIER5B2_KIND);
}

void Barrier5B2::construct(Enemy* newAnchor, float hitPointFactor, float newScale, float newBendAngle, float newAngleOffset) {
    Barrier5B2ConstructRPC::send(this, newAnchor, hitPointFactor, newScale, newBendAngle, newAngleOffset);
}

void Barrier5B2::local_construct(ReceivedPacket* from, Enemy* newAnchor, float hitPointFactor, float newScale,
                                 float newBendAngle, float newAngleOffset) {
    LedBarrier::local_construct(from, newAnchor, hitPointFactor, newScale, newBendAngle, newAngleOffset);
    if (!navigator) return;
    barrier::createCircles(this, BARRIER5B2_KIND);
}
