#pragma once
// A rising air bubble: thrown out along its angle, it sways ever wider,
// rises 64 units a second, pulses with the others and fades out over the
// last 40 % of its life.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class AirBubble : public Renderable {
public:
    Vector start;
    Vector end;
    // Seconds.
    double lifetime = 0.0;
    // Radians per second and radians of the sway.
    double wobbleFrequency = 0.0;
    double wobblePhase = 0.0;
    // What is left of the size once the frame of "airBubble" is chosen.
    float size = 1.0f;

    AirBubble(uint32_t colour, float x, float y, float z, float speed, float angle, double lifetime, float size);
    ~AirBubble() override = default;

    void tick(double time, double delta) override;
};
