#pragma once
// The time keeper's clock and sleep replaced by a clock the test moves, for
// the life of the object; seconds start at 1000.
#include "engine/core/TimeKeeper.h"

class FakeClock {
public:
    FakeClock();
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // A time keeper on this clock (it measures the clock's resolution when built).
    TimeKeeper* makeTimeKeeper();
    void advance(double seconds);
    // While on, every read also moves the clock on by the real time passed
    // since the last read, so that what a step takes shows on it.
    void followRealTime(bool bOn);

private:
    TimeKeeper::Clock savedClock;
    TimeKeeper::Sleep savedSleep;
};
