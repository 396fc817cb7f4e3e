#pragma once
// A blue force field with a deep hum.
#include "game/projectiles/BulletForceField.h"

class BulletForceFieldBlue : public BulletForceField {
    OQA_DECLARE_CLASS();

public:
    BulletForceFieldBlue();
    ~BulletForceFieldBlue() override = default;
};
