#pragma once
// The jellyfish a boss releases: worth 1 point, not counted in the statistics.
#include "game/enemies/Jellyfish.h"

class JellyfishMinion : public Jellyfish {
    OQA_DECLARE_CLASS();

public:
    JellyfishMinion();
    ~JellyfishMinion() override = default;
};
