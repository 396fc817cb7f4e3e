/*
 * Fills the base's constants: the loop at its normal rate, the band one reference height wide.
 */
#include "game/projectiles/BulletForceFieldElectro.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletForceFieldElectro, hashClassName(L"BulletForceFieldElectro"), OQA_PARENT(BulletForceField), OQA_LINK_FACTORY(BulletForceFieldElectro))

BulletForceFieldElectro::BulletForceFieldElectro() { setKind(L"beam4", 1.0f, L"electroBeam1:2", 2.0f, 1.0f); }
