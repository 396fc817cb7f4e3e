/*
 * Registers the shell class and books one random-coin drop at probability 1.
 */
#include "game/enemies/EggshellCoin.h"

#include "game/vocabulary/DropKind.h"

OQA_IMPLEMENT_HASHED_CLASS(EggshellCoin, 0xc7186ff0u, OQA_PARENT(Eggshell), OQA_LINK_FACTORY(EggshellCoin))

EggshellCoin::EggshellCoin() { setCarried(DROP_RANDOM_COIN, 1, 1.0f); }
