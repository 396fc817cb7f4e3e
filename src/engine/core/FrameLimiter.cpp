#include "engine/core/FrameLimiter.h"

#include <algorithm>

#include "engine/core/Oqa.h"
#include "engine/core/TimeKeeper.h"

namespace {

// The last part of a frame's wait, spent yielding instead of sleeping.
constexpr double PRECISE_WAIT = 0.002;

}  // namespace

void FrameLimiter::setPeriod(double seconds) {
    frameTime = previousFrameTime = OQA->pTimeKeeper->getTime();
    period = seconds;
}

void FrameLimiter::wait() {
    TimeKeeper* timeKeeper = OQA->pTimeKeeper;
    const double target = frameTime + period;
    const double remaining = target - timeKeeper->getTime();

    // Sleep in whole milliseconds to short of the target, by the measured
    // granularity and at least PRECISE_WAIT; a sleep overshoots, so the rest
    // is waited out by yielding until the clock reaches the target.
    if (remaining > 0) {
        const double sleepFor = remaining - std::max(timeKeeper->sleepGranularity, PRECISE_WAIT);
        if (sleepFor >= 0.001) TimeKeeper::sleep(static_cast<int>(sleepFor * 1000.0));
        while (timeKeeper->getTime() < target) TimeKeeper::yield();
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
