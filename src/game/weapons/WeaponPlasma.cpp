#include "game/weapons/WeaponPlasma.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponPlasma, 0x05424628u, OQA_PARENT(WeaponContinuous), OQA_LINK_FACTORY(WeaponPlasma))
