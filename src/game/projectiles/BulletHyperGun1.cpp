/*
 * Supplies its own streak and damage; the hit, its flash and the damage type are BulletHyperGun's.
 */
#include "game/projectiles/BulletHyperGun1.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletHyperGun1, hashClassName(L"BulletHyperGun1"), OQA_PARENT(BulletHyperGun),
                           OQA_LINK_FACTORY(BulletHyperGun1))

BulletHyperGun1::BulletHyperGun1() {
    setStreakSource(L"bulletHyperGun:1");
    damage = 150;
}
