#pragma once
// A heavier neutron shot: damage 500, reach 8, 576 units a second, "bulletNeutron:2".
#include "game/projectiles/BulletNeutron.h"

class BulletNeutron2 : public BulletNeutron {
    OQA_DECLARE_CLASS();

public:
    BulletNeutron2();
    ~BulletNeutron2() override = default;
};
