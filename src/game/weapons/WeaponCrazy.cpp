#include "game/weapons/WeaponCrazy.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponCrazy, 0xd0b53593u, OQA_PARENT(WeaponContinuous), OQA_LINK_FACTORY(WeaponCrazy))
