#pragma once
// The egg shell the waves make: it always carries one coin of random type.
#include "game/enemies/Eggshell.h"

class EggshellCoin : public Eggshell {
    OQA_DECLARE_CLASS();

public:
    EggshellCoin();
};
