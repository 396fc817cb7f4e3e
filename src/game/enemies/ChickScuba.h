#pragma once
// The chick in a diving mask: its own picture and no eyes, otherwise a chick.
#include "game/enemies/Chick.h"

class ChickScuba : public Chick {
    OQA_DECLARE_CLASS();

public:
    ChickScuba();
};
