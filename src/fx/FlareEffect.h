#pragma once
// A flare that shrinks to nothing over 1 / speed seconds, flickering between
// 75 % and 125 % of its size, then removes itself.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class FlareEffect : public Renderable {
public:
    // 0 to past 1.
    float progress = 0.0f;
    float size = 0.0f;
    // Progress per second.
    double speed = 0.0;

    // Up to size 2 a frame of "flareSmall", larger ones "flareBig:0" at half the size.
    FlareEffect(uint32_t colour, int frameIndex, float x, float y, float z, float size, double speed);
    ~FlareEffect() override = default;

    void tick(double time, double delta) override;
};
