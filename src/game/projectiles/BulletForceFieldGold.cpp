/*
 * Fills the base's constants: the loop at double rate, the band half as wide.
 */
#include "game/projectiles/BulletForceFieldGold.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletForceFieldGold, hashClassName(L"BulletForceFieldGold"), OQA_PARENT(BulletForceField), OQA_LINK_FACTORY(BulletForceFieldGold))

BulletForceFieldGold::BulletForceFieldGold() { setKind(L"beam4", 2.0f, L"taperBeamGold:0", 2.0f, 0.5f); }
