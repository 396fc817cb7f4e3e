#include "game/weapons/WeaponLightning.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponLightning, 0x5a7f79ceu, OQA_PARENT(WeaponContinuous), OQA_LINK_FACTORY(WeaponLightning))
