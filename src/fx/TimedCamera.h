#pragma once
// A camera object that only counts its own progress from 0 to 1 over a
// duration, after an optional delay. Its eye is the target of a camera move.
#include "engine/gfx/Camera.h"

class TimedCamera : public Camera {
public:
    // Curve of interpolateVector; 6 starts and stops smoothly.
    int curve = 6;
    // Seconds.
    double duration = 1.0;
    double elapsed = 0.0;
    // 0 to 1.
    float progress = 0.0f;
    // Seconds to wait before the move starts; the shaking camera counts it down.
    double delay = 0.0;

    TimedCamera() = default;
    ~TimedCamera() override = default;

    // Advances progress; nothing once it has reached 1. The drawn copies of
    // the camera are not computed.
    void tick(double time, double delta) override;
};
