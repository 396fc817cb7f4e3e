/*
 * Registers an arc kind through setKind alone: 2400 units long at scale 3, with no hit width.
 */
#include "game/projectiles/BulletElectricityArcBeam2b.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletElectricityArcBeam2b, hashClassName(L"BulletElectricityArcBeam2b"), OQA_PARENT(BulletElectricityArc), OQA_LINK_FACTORY(BulletElectricityArcBeam2b))

BulletElectricityArcBeam2b::BulletElectricityArcBeam2b() { setKind(L"beam2b", 1.0f, L"electroBeam1:1", 0.75f, 4.0f, 2400.0f, 1.0f, 0.0f, 3.0f); }
