#pragma once
// The ion gun's heavier shot: damage 200, reach 10, "bulletIon:1".
#include "game/projectiles/BulletIon.h"

class BulletIon1 : public BulletIon {
    OQA_DECLARE_CLASS();

public:
    BulletIon1();
    ~BulletIon1() override = default;
};
