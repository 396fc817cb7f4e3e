#pragma once
// A thin electric arc that turns over its life.
#include "game/projectiles/BulletElectricityArcVariant.h"

class BulletElectricityArcVariantBeam2b : public BulletElectricityArcVariant {
    OQA_DECLARE_CLASS();

public:
    BulletElectricityArcVariantBeam2b();
    ~BulletElectricityArcVariantBeam2b() override = default;
};
