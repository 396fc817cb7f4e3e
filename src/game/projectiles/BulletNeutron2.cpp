/*
 * Overrides the skin, damage, reach and speed of the base shot and refreshes the visuals
 * afterwards.
 */
#include "game/projectiles/BulletNeutron2.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletNeutron2, 0x4b7c70c6u, OQA_PARENT(BulletNeutron), OQA_LINK_FACTORY(BulletNeutron2))

BulletNeutron2::BulletNeutron2() {
    pSkin = findSkin(L"bulletNeutron:2");
    damage = 500;
    hitRadius = 8.0f;
    speed = 576.0f;
    updateVisuals();
}
