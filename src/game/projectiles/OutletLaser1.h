#pragma once
// A laser outlet of damage 200, ray width 6 and the picture of level 1.
#include "game/projectiles/OutletLaser.h"

class OutletLaser1 : public OutletLaser {
    OQA_DECLARE_CLASS();

public:
    OutletLaser1();
    ~OutletLaser1() override = default;
};
