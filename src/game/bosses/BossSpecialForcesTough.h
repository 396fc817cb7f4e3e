#pragma once
// The special-forces fight with 125,000 hit points and points and knives
// twice as fast.
#include "game/bosses/BossSpecialForcesA.h"

class BossSpecialForcesTough : public BossSpecialForcesA {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TOUGH_HIT_POINTS = 125000;
    static constexpr float TOUGH_KNIFE_SPEED = 300.0f;

    BossSpecialForcesTough();
    ~BossSpecialForcesTough() override = default;
};
