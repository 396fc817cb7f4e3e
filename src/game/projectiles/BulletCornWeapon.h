#pragma once
// The corn gun's shot: damage 400, streak "bulletCorn:0".
#include "game/projectiles/BulletCorn.h"

class BulletCornWeapon : public BulletCorn {
    OQA_DECLARE_CLASS();

public:
    BulletCornWeapon();
    ~BulletCornWeapon() override = default;
};
