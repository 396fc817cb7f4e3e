#include "support/FakeClock.h"

namespace {
double fakeNow = 0;
// The time keeper measures the clock's resolution at construction.
double readStep = 0;
double fakeClock() {
    const double t = fakeNow;
    fakeNow += readStep;
    return t;
}
void fakeSleep(int milliseconds) { fakeNow += milliseconds / 1000.0; }
}  // namespace

FakeClock::FakeClock() : savedClock(TimeKeeper::clock), savedSleep(TimeKeeper::sleep) {
    TimeKeeper::clock = fakeClock;
    TimeKeeper::sleep = fakeSleep;
    fakeNow = 1000.0;
}

FakeClock::~FakeClock() {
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
