#include "game/weapons/WeaponContinuous.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponContinuous, 0x38dfc6c1u, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponContinuous))
