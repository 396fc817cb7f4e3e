#include "game/weapons/WeaponMachineGun.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponMachineGun, 0x3fe2d509u, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponMachineGun))
