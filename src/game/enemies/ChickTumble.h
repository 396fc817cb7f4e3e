#pragma once
// The tumbling chick: turns at one radian a second from a random angle,
// whatever its path's facing, and animates twice as fast.
#include "game/enemies/Chick.h"

class ChickTumble : public Chick {
    OQA_DECLARE_CLASS();

public:
    // Radians; this peer's own start.
    float spinAngle = 0.0f;

    ChickTumble();
    // The chick's tick, then the turn.
    void tick(double time, double delta) override;
    // The chick's look at the turn it has.
    void updateLook() override;

private:
    // The chick turned by its spin.
    void showSpin();
};
