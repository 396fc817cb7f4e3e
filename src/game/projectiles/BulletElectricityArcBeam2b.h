#pragma once
// A thin electric arc that hurts only what its centre line touches.
#include "game/projectiles/BulletElectricityArc.h"

class BulletElectricityArcBeam2b : public BulletElectricityArc {
    OQA_DECLARE_CLASS();

public:
    BulletElectricityArcBeam2b();
    ~BulletElectricityArcBeam2b() override = default;
};
