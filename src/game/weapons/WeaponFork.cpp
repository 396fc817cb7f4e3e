#include "game/weapons/WeaponFork.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponFork, 0x91f7945cu, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponFork))
