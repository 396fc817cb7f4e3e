#pragma once
// The chick that bosses spawn: outside the statistics and worth 1 point.
#include "game/enemies/Chick.h"

class ChickMinion : public Chick {
    OQA_DECLARE_CLASS();

public:
    ChickMinion();
    // The chick's step, then 1 point.
    void netPostReplicate() override;
};
