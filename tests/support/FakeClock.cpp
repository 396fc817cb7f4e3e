/*
 * Swaps the time keeper's clock and sleep for functions over file-wide state, and puts the saved
 * ones back on destruction. That state is shared, so objects alive together would move one common
 * time.
 */
#include "support/FakeClock.h"

#include <chrono>

namespace {
double fakeNow = 0;
// The time keeper measures the clock's resolution at construction.
double readStep = 0;
// followRealTime: on, and the real seconds at the last read.
bool bFollowsRealTime = false;
double lastRealRead = 0;
double realSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double fakeClock() {
    if (bFollowsRealTime) {
        const double real = realSeconds();
        fakeNow += real - lastRealRead;
        lastRealRead = real;
    }
    const double t = fakeNow;
    // Added after the value is taken: with a step of 0.001, reads from 1000.0 give 1000.0, then
    // 1000.001.
    fakeNow += readStep;
    return t;
}
void fakeSleep(int milliseconds) { fakeNow += milliseconds / 1000.0; }
}  // namespace

FakeClock::FakeClock() : savedClock(TimeKeeper::clock), savedSleep(TimeKeeper::sleep) {
    TimeKeeper::clock = fakeClock;
    TimeKeeper::sleep = fakeSleep;
    fakeNow = 1000.0;
    bFollowsRealTime = false;
}

FakeClock::~FakeClock() {
    bFollowsRealTime = false;
    TimeKeeper::clock = savedClock;
    TimeKeeper::sleep = savedSleep;
}

TimeKeeper* FakeClock::makeTimeKeeper() {
    readStep = 0.001;
    TimeKeeper* keeper = new TimeKeeper();
    readStep = 0;
    return keeper;
}

void FakeClock::advance(double seconds) { fakeNow += seconds; }

void FakeClock::followRealTime(bool bOn) {
    bFollowsRealTime = bOn;
    // Taken afresh at each switch, so real time that passed while off is not added by the next
    // read.
    lastRealRead = realSeconds();
}
