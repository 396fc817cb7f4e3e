/*
 * Sets up a stronger ion shot; flight and hit handling stay those of BulletIon.
 */
#include "game/projectiles/BulletIon1.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletIon1, 0x60e69080u, OQA_PARENT(BulletIon), OQA_LINK_FACTORY(BulletIon1))

BulletIon1::BulletIon1() {
    pSkin = findSkin(L"bulletIon:1");
    damage = 200;
    hitRadius = 10.0f;
    updateVisuals();
}
