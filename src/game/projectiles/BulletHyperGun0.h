#pragma once
// The hyper gun's lighter shot: damage 90, streak "bulletHyperGun:0".
#include "game/projectiles/BulletHyperGun.h"

class BulletHyperGun0 : public BulletHyperGun {
    OQA_DECLARE_CLASS();

public:
    BulletHyperGun0();
    ~BulletHyperGun0() override = default;
};
