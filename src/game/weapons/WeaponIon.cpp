#include "game/weapons/WeaponIon.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponIon, 0x046c6690u, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponIon))
