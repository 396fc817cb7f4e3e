#pragma once
// The machine gun's shot of streak "bulletMachineGun:1": damage 100.
#include "game/projectiles/BulletMachineGun.h"

class BulletMachineGun1 : public BulletMachineGun {
    OQA_DECLARE_CLASS();

public:
    BulletMachineGun1();
    ~BulletMachineGun1() override = default;
};
