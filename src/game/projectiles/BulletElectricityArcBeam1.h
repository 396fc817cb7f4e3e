#pragma once
// A wide electric arc, harmful 128 either side of its line.
#include "game/projectiles/BulletElectricityArc.h"

class BulletElectricityArcBeam1 : public BulletElectricityArc {
    OQA_DECLARE_CLASS();

public:
    BulletElectricityArcBeam1();
    ~BulletElectricityArcBeam1() override = default;
};
