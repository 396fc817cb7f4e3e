/*
 * Fills the base's constants: the loop at half rate, the band one reference height wide.
 */
#include "game/projectiles/BulletForceFieldBlue.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletForceFieldBlue, hashClassName(L"BulletForceFieldBlue"), OQA_PARENT(BulletForceField), OQA_LINK_FACTORY(BulletForceFieldBlue))

BulletForceFieldBlue::BulletForceFieldBlue() { setKind(L"beam3", 0.5f, L"taperBeamBlue:0", 2.0f, 1.0f); }
