/*
 * Runs after BulletFork's constructor, replacing its skin and its damage of 300.
 */
#include "game/projectiles/BulletFork1.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletFork1, 0x7d826f8cu, OQA_PARENT(BulletFork), OQA_LINK_FACTORY(BulletFork1))

BulletFork1::BulletFork1() {
    pSkin = findSkin(L"bulletFork:1");
    damage = 450;
    updateVisuals();
}
