/*
 * Sets up the shared beam outlet with its own sounds, picture and flares, and passes power to the
 * ribbon each time replicated state has arrived.
 */
#include "game/projectiles/OutletCrazyBeam.h"

#include "game/effects/CrazyBeamVisual.h"
#include "game/framework/PresentationBlock.h"
#include "game/projectiles/OutletCrazyBeamRPCs.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(OutletCrazyBeam, hashClassName(L"OutletCrazyBeam"), OQA_PARENT(OutletContinuous),
                           OQA_LINK_FACTORY(OutletCrazyBeam))

OutletCrazyBeam::OutletCrazyBeam() {
    damageTypeMask = DAMAGE_CRAZY;
    findSounds(L"crazyBeamMiss", L"crazyBeamHit");
    flareSizeFactor = 2.0f;
    // Zero keeps the picture at thickness 1.0; power reaches the ribbon through setWidthScale
    // instead.
    widthFromPower = 0.0f;
    attachPictures([]() -> BeamVisual* { return new CrazyBeamVisual(); }, L"flare4:1", 0xffffffffu);
}

void OutletCrazyBeam::local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) {
    hitWithGlints(from, circle, position, 0xffff0080u);
}

void OutletCrazyBeam::netPostReplicate() {
    OutletContinuous::netPostReplicate();
    presentationOnly([&] {
        // The cast gives NULL for an absent picture or one of another class, and the scale is then
        // skipped.
        if (auto* visual = dynamic_cast<CrazyBeamVisual*>(pBeamVisual)) visual->setWidthScale(power);
    });
}
