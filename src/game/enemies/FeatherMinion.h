#pragma once
// The feather a boss launches: worth 1 point, not counted in the statistics.
#include "game/enemies/Feather.h"

class FeatherMinion : public Feather {
    OQA_DECLARE_CLASS();

public:
    FeatherMinion();
    ~FeatherMinion() override = default;
};
