#pragma once
// A laser outlet of damage 400, ray width 10 and the picture of level 3.
#include "game/projectiles/OutletLaser.h"

class OutletLaser3 : public OutletLaser {
    OQA_DECLARE_CLASS();

public:
    OutletLaser3();
    ~OutletLaser3() override = default;
};
