#pragma once
// A throwing crab arm with its own three poses (rest, throw, wind-up).
#include <cstdint>

#include "game/enemies/CrabTentacle5Launch.h"

class CrabTentacle5LaunchA : public CrabTentacle5Launch {
    OQA_DECLARE_CLASS();

public:
    CrabTentacle5LaunchA() = default;
    ~CrabTentacle5LaunchA() override = default;

    // a1 (next to the body), a2, a3 of each state; other states send nothing.
    void applyPose(int32_t poseState) override;
};
