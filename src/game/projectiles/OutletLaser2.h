#pragma once
// A laser outlet of damage 300, ray width 8 and the picture of level 2.
#include "game/projectiles/OutletLaser.h"

class OutletLaser2 : public OutletLaser {
    OQA_DECLARE_CLASS();

public:
    OutletLaser2();
    ~OutletLaser2() override = default;
};
