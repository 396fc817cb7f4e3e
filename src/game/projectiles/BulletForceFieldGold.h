#pragma once
// A gold force field with a thin band.
#include "game/projectiles/BulletForceField.h"

class BulletForceFieldGold : public BulletForceField {
    OQA_DECLARE_CLASS();

public:
    BulletForceFieldGold();
    ~BulletForceFieldGold() override = default;
};
