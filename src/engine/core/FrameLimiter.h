#pragma once

// Paces the frames and holds the frame time that the game's ticks use.
class FrameLimiter {
public:
    double lateness = 0;
    double frameTime = 0;
    double previousFrameTime = 0;
    double period = 0;

    void setPeriod(double seconds);
    void wait();
    double getTimeInFrame() const;
};
