#pragma once
// A rising, swaying air bubble: eases out along its throw for a second while
// it climbs 64 units a second, sways wider over its life, pulses with every
// other bubble and fades out over the last 40 % of its life.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class AirBubble : public Renderable {
public:
    Vector start;
    Vector end;
    // Seconds.
    double lifetime = 0.0;
    // Radians per second.
    double wobbleFrequency = 0.0;
    // Radians.
    double wobblePhase = 0.0;
    // What is left of the size once the frame that is nearest in size is taken.
    float size = 1.0f;

    AirBubble(uint32_t colour, const Vector& position, float z, float speed, float angle, double lifetime,
              float size);
    ~AirBubble() override = default;

    void tick(double time, double delta) override;
};
