#pragma once
// One spark of the spark effect: its skin stretched into a streak whose head
// shoots out from a point, decelerating, while its tail follows a little
// later, overtakes it, and the streak removes itself.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class SparkStreak : public Renderable {
public:
    // x and y of the start.
    float startPosition[2] = {0.0f, 0.0f};
    float startZ = 0.0f;
    // Direction of flight, radians; also rotation.z.
    float angle = 0.0f;
    // Distance the head travels.
    float length = 0.0f;
    // Courses per second: the head takes 1 / rate seconds.
    double rate = 0.0;
    // (cos angle, sin angle, 0).
    Vector direction;

    // Starts invisible (scale 0) at the start point.
    SparkStreak(Skin* skin, uint32_t colour, float x, float y, float z, float length, float angle, double rate);
    ~SparkStreak() override = default;

    void tick(double time, double delta) override;
};
