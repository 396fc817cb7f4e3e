/*
 * Adds the streak and damage that BulletHyperGun leaves open; flash and damage type are inherited.
 */
#include "game/projectiles/BulletHyperGun0.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletHyperGun0, hashClassName(L"BulletHyperGun0"), OQA_PARENT(BulletHyperGun),
                           OQA_LINK_FACTORY(BulletHyperGun0))

BulletHyperGun0::BulletHyperGun0() {
    setStreakSource(L"bulletHyperGun:0");
    damage = 90;
}
