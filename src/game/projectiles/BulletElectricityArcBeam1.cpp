/*
 * Registers an arc kind through setKind alone: 1600 units long at scale 5, with a half-width of
 * 128.
 */
#include "game/projectiles/BulletElectricityArcBeam1.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletElectricityArcBeam1, hashClassName(L"BulletElectricityArcBeam1"), OQA_PARENT(BulletElectricityArc), OQA_LINK_FACTORY(BulletElectricityArcBeam1))

BulletElectricityArcBeam1::BulletElectricityArcBeam1() { setKind(L"beam1", 1.3f, L"electroBeam5:0", 0.25f, 4.0f, 1600.0f, 2.5f, 256.0f, 5.0f); }
