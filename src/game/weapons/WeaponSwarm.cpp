#include "game/weapons/WeaponSwarm.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponSwarm, 0xd1d97a74u, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponSwarm))
