#pragma once
// The special-needs fight with 125,000 hit points and points.
#include "game/bosses/BossSpecialNeedsA.h"

class BossSpecialNeedsTough : public BossSpecialNeedsA {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TOUGH_HIT_POINTS = 125000;

    BossSpecialNeedsTough();
    ~BossSpecialNeedsTough() override = default;
};
