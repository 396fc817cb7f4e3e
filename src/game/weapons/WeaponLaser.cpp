#include "game/weapons/WeaponLaser.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponLaser, 0xd14f0981u, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponLaser))
