#pragma once
// A heavier neutron shot: damage 300, reach 5, 544 units a second, "bulletNeutron:1".
#include "game/projectiles/BulletNeutron.h"

class BulletNeutron1 : public BulletNeutron {
    OQA_DECLARE_CLASS();

public:
    BulletNeutron1();
    ~BulletNeutron1() override = default;
};
