/*
 * Adds to the common link set-up the two things that depend on the side of the boss: where the
 * collision circle lies and which picture is shown.
 */
#include "game/enemies/CrabSegment5Metal.h"

#include "game/framework/CollisionCircle.h"
#include "game/framework/GameResource.h"
#include "engine/gfx/Skin.h"

OQA_IMPLEMENT_HASHED_CLASS(CrabSegment5Metal, 0xb40a08d3u, OQA_PARENT(CrabSegment5),
                           OQA_LINK_FACTORY(CrabSegment5Metal))

void CrabSegment5Metal::local_construct(ReceivedPacket* from, bool bNewMirrored, Vector where, float newScale,
                                        float newChainScale) {
    if (!constructLink(from, bNewMirrored, where, newScale, newChainScale)) return;
    // constructLink has already stored bMirrored: y is -5 on a plain link and 5 on a mirrored one.
    CollisionCircle::create(this, Vector(CIRCLE_X, bMirrored ? -CIRCLE_Y : CIRCLE_Y, 0.0f), CIRCLE_RADIUS);
}

void CrabSegment5Metal::netPostReplicate() {
    CrabSegment5::netPostReplicate();
    pSkin = findGameResource<Skin>(bMirrored ? L"bossCrab5Tentacle:1" : L"bossCrab5Tentacle:0");
    updateVisuals();
}
