/*
 * Strongest of the lasers: a circle of radius 5 is touched closer than 15.
 */
#include "game/projectiles/OutletLaser3.h"

OQA_IMPLEMENT_HASHED_CLASS(OutletLaser3, hashClassName(L"OutletLaser3"), OQA_PARENT(OutletLaser),
                           OQA_LINK_FACTORY(OutletLaser3))

OutletLaser3::OutletLaser3() {
    damage = 400;
    levelIndex = 3;
    width = 10.0f;
}
