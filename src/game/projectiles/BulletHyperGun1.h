#pragma once
// The hyper gun's heavier shot: damage 150, streak "bulletHyperGun:1".
#include "game/projectiles/BulletHyperGun.h"

class BulletHyperGun1 : public BulletHyperGun {
    OQA_DECLARE_CLASS();

public:
    BulletHyperGun1();
    ~BulletHyperGun1() override = default;
};
