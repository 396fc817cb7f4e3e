#pragma once
// The fork gun's heavier shot: damage 450, "bulletFork:1".
#include "game/projectiles/BulletFork.h"

class BulletFork1 : public BulletFork {
    OQA_DECLARE_CLASS();

public:
    BulletFork1();
    ~BulletFork1() override = default;
};
