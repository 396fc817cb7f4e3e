/*
 * Defines a LED barrier driven by one table of values. The constructor takes picture, display
 * scale, hit points and pitch from it and leaves rewards and damage masks to applyKind. construct
 * sends the call, and local_construct answers it with the base's set-up followed by the circles.
 */
#include "game/enemies/Barrier5A2.h"

#include "game/enemies/BarrierParts.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/framework/GameResource.h"
#include "engine/gfx/Skin.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(Barrier5A2, 0xa6f0d82fu, OQA_PARENT(LedBarrier), OQA_LINK_FACTORY(Barrier5A2))

namespace {
const barrier::Kind BARRIER5A2_KIND = {L"barrier5:1", 0.75f, 1000, -0.1f, 12000, 1.0f / 80.0f, true, DAMAGE_CORN, DAMAGE_CRAZY, 3, {{0.0f, 2.0f, 16.0f}, {-22.0f, 0.0f, 12.0f}, {22.0f, 0.0f, 12.0f}}};
}

Barrier5A2::Barrier5A2() {
    pBodySkin = findGameResource<Skin>(BARRIER5A2_KIND.picture);
    ledScale = BARRIER5A2_KIND.ledScale;
    baseHitPoints = BARRIER5A2_KIND.baseHitPoints;
    impactPitchOffset = BARRIER5A2_KIND.impactPitchOffset;
    barrier::applyKind(*this, BARRIER5A2_KIND);
}

void Barrier5A2::construct(Enemy* newAnchor, float hitPointFactor, float newScale, float newBendAngle, float newAngleOffset) {
    Barrier5A2ConstructRPC::send(this, newAnchor, hitPointFactor, newScale, newBendAngle, newAngleOffset);
}

// Collision circles wait for the base's set-up. If that leaves no navigator, the method stops and
// the barrier gets no circles.
void Barrier5A2::local_construct(ReceivedPacket* from, Enemy* newAnchor, float hitPointFactor, float newScale,
                                 float newBendAngle, float newAngleOffset) {
    LedBarrier::local_construct(from, newAnchor, hitPointFactor, newScale, newBendAngle, newAngleOffset);
    if (!navigator) return;
    barrier::createCircles(this, BARRIER5A2_KIND);
}
