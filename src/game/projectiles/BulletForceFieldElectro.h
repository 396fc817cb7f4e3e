/*
 * Adds only a constructor; life, hits and drawing all come from BulletForceField.
 */
#pragma once
// An electric force field.
#include "game/projectiles/BulletForceField.h"

class BulletForceFieldElectro : public BulletForceField {
    OQA_DECLARE_CLASS();

public:
    BulletForceFieldElectro();
    ~BulletForceFieldElectro() override = default;
};
