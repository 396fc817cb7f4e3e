#pragma once
// The machine gun's shot of streak "bulletMachineGun:0": damage 70.
#include "game/projectiles/BulletMachineGun.h"

class BulletMachineGun0 : public BulletMachineGun {
    OQA_DECLARE_CLASS();

public:
    BulletMachineGun0();
    ~BulletMachineGun0() override = default;
};
