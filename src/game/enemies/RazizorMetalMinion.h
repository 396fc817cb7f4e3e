#pragma once
// The armoured chicken that bosses spawn: outside the statistics (neither
// spawned nor killed counts, nor its hit points) and worth 1 point. Its
// registry parent is the plain chicken.
#include "game/enemies/RazizorMetal.h"

class RazizorMetalMinion : public RazizorMetal {
    OQA_DECLARE_CLASS();

public:
    RazizorMetalMinion();
    ~RazizorMetalMinion() override = default;

    // The chicken's step, then 1 point.
    void netPostReplicate() override;
};
