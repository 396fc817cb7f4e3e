/*
 * Configures the shared beam outlet as plasma; targeting, firing and drawing stay in
 * OutletContinuous.
 */
#include "game/projectiles/OutletPlasma.h"

#include "game/effects/PlasmaVisual.h"
#include "game/projectiles/OutletPlasmaRPCs.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(OutletPlasma, hashClassName(L"OutletPlasma"), OQA_PARENT(OutletContinuous),
                           OQA_LINK_FACTORY(OutletPlasma))

OutletPlasma::OutletPlasma() {
    damageTypeMask = DAMAGE_NEUTRON;
    findSounds(L"plasmaMiss", L"plasmaHit");
    flareSizeFactor = 1.0f;
    widthFromPower = 1.0f;
    // The lambda captures nothing, so it converts to the plain function pointer that
    // attachPictures takes.
    attachPictures([]() -> BeamVisual* { return new PlasmaVisual(); }, L"flareSmall:0", 0xffff80ffu);
}

void OutletPlasma::local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) {
    // Another tint than the flares have.
    hitWithGlints(from, circle, position, 0xffff00ffu);
}
