#pragma once
// The machine gun's shot of streak "bulletMachineGun:2": damage 150.
#include "game/projectiles/BulletMachineGun.h"

class BulletMachineGun2 : public BulletMachineGun {
    OQA_DECLARE_CLASS();

public:
    BulletMachineGun2();
    ~BulletMachineGun2() override = default;
};
