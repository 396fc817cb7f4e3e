/*
 * The constructor only hands its look and measurements to setKind; turning, ticking, replication
 * and the construct call all come from BulletElectricityArcVariant and its base.
 */
#include "game/projectiles/BulletElectricityArcVariantBeam2b.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletElectricityArcVariantBeam2b, hashClassName(L"BulletElectricityArcVariantBeam2b"),
                           OQA_PARENT(BulletElectricityArcVariant), OQA_LINK_FACTORY(BulletElectricityArcVariantBeam2b))

BulletElectricityArcVariantBeam2b::BulletElectricityArcVariantBeam2b() {
    setKind(L"beam2b", 1.0f, L"electroBeam1:1", 0.75f, 4.0f, 1600.0f, 3.0f, 0.0f, 2.0f);
}
