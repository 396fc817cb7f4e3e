#include "game/weapons/WeaponCorn.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponCorn, 0x91f5ef3cu, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponCorn))
