#include "game/weapons/WeaponUzi.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponUzi, 0x046c9b02u, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponUzi))
