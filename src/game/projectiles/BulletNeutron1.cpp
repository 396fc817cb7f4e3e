/*
 * Replaces the base shot's skin, damage, reach and speed, then refreshes the visuals for the new
 * skin.
 */
#include "game/projectiles/BulletNeutron1.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletNeutron1, 0x4b7c70c5u, OQA_PARENT(BulletNeutron), OQA_LINK_FACTORY(BulletNeutron1))

BulletNeutron1::BulletNeutron1() {
    pSkin = findSkin(L"bulletNeutron:1");
    damage = 300;
    hitRadius = 5.0f;
    speed = 544.0f;
    updateVisuals();
}
