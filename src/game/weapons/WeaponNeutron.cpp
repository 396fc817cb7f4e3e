#include "game/weapons/WeaponNeutron.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponNeutron, 0x04ad0335u, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponNeutron))
