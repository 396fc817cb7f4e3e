#include "game/weapons/WeaponGatling.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponGatling, 0xe06a1570u, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponGatling))
