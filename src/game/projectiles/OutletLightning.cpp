/*
 * Configures the shared beam outlet as lightning. The constructor hands sounds, flares and a
 * picture factory to OutletContinuous, which does the firing and drawing, while hits pass through
 * here to get their glint colour.
 */
#include "game/projectiles/OutletLightning.h"

#include "game/effects/LightningVisual.h"
#include "game/projectiles/OutletLightningRPCs.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(OutletLightning, hashClassName(L"OutletLightning"), OQA_PARENT(OutletContinuous),
                           OQA_LINK_FACTORY(OutletLightning))

OutletLightning::OutletLightning() {
    damageTypeMask = DAMAGE_LIGHTNING;
    findSounds(L"lightningMiss", L"lightningHit");
    flareSizeFactor = 1.0f;
    widthFromPower = 1.0f;
    attachPictures([]() -> BeamVisual* { return new LightningVisual(); }, L"flareSmall:1", 0xffffffffu);
}

void OutletLightning::local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) {
    hitWithGlints(from, circle, position, 0xffffffffu);
}
