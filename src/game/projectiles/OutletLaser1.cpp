/*
 * Doubles the base laser's damage of 100 and widens its ray from 4.
 */
#include "game/projectiles/OutletLaser1.h"

OQA_IMPLEMENT_HASHED_CLASS(OutletLaser1, hashClassName(L"OutletLaser1"), OQA_PARENT(OutletLaser),
                           OQA_LINK_FACTORY(OutletLaser1))

OutletLaser1::OutletLaser1() {
    damage = 200;
    levelIndex = 1;
    width = 6.0f;
}
