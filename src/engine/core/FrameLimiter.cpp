#include "engine/core/FrameLimiter.h"

#include "engine/core/Oqa.h"
#include "engine/core/TimeKeeper.h"

void FrameLimiter::setPeriod(double seconds) {
    frameTime = previousFrameTime = OQA->pTimeKeeper->getTime();
    period = seconds;
}

void FrameLimiter::wait() {
    TimeKeeper* timeKeeper = OQA->pTimeKeeper;
    const double target = frameTime + period;
    const double remaining = target - timeKeeper->getTime();

    // Sleep short of the target by the measured granularity, since a sleep
    // overshoots; never spin: a spinning wait burns a core by itself. What
    // is left of the period carries into the next frame's target.
    if (remaining > 0) {
        const double sleepFor = remaining - timeKeeper->sleepGranularity;
        if (sleepFor > 0)
            TimeKeeper::sleep(static_cast<int>(sleepFor * 1000.0));
        else
            TimeKeeper::sleep(1);
    }

    const double now = timeKeeper->getTime();
    lateness = now - target;
    previousFrameTime = frameTime;
    // More than one period behind: start again from now.
    if (frameTime + 2.0 * period < now)
        frameTime = now + period;
    else
        frameTime = frameTime + period;
}

double FrameLimiter::getTimeInFrame() const { return OQA->pTimeKeeper->getTime() - frameTime; }
