/*
 * Triples the base laser's damage of 100 and doubles its ray width of 4.
 */
#include "game/projectiles/OutletLaser2.h"

OQA_IMPLEMENT_HASHED_CLASS(OutletLaser2, hashClassName(L"OutletLaser2"), OQA_PARENT(OutletLaser),
                           OQA_LINK_FACTORY(OutletLaser2))

OutletLaser2::OutletLaser2() {
    damage = 300;
    levelIndex = 2;
    width = 8.0f;
}
