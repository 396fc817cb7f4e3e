#include "engine/core/TimeKeeper.h"

#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "platform/Platform.h"

OQA_IMPLEMENT_CLASS_ID(TimeKeeper, 0xc793726b, OQA_ROOT(TimeKeeper), OQA_NO_FACTORY)

TimeKeeper::Clock TimeKeeper::clock = getTimeSeconds;
TimeKeeper::Sleep TimeKeeper::sleep = sleepMilliseconds;

TimeKeeper::TimeKeeper() {
    OQA_LOG(L"Starting...");

    absoluteTimeOrigin = clock();
    OQA_LOG(L"absoluteTimeOrigin: %.6lf.", absoluteTimeOrigin);

    // Resolution: the first step of the clock.
    double t1 = clock();
    double t2 = clock();
    while (t2 == t1) t2 = clock();
    OQA_LOG(L"t1=%.9lf, t2=%.9lf", t1, t2);
    OQA_LOG(L"getAbsoluteTime() resolution: %.9lf ms", (t2 - t1) * 1000.0);

    // Sleep granularity: the shortest of six 1 ms sleeps, each measured between
    // the reads before and after it.
    double reads[12];
    for (double& r : reads) {
        sleep(1);
        r = getTime();
    }
    double g = 999.0;
    for (int i = 0; i < 12; i += 2) {
        double d = reads[i + 1] - reads[i];
        if (d < g) g = d;
    }
    if (g < 1.0) sleepGranularity = g;
    OQA_LOG(L"sleep() granularity: %.3lf ms.", sleepGranularity * 1000.0);

    OQA_LOG(L"Started.");
}

TimeKeeper::~TimeKeeper() = default;

void TimeKeeper::updateLatch() {
    double now = clock() - absoluteTimeOrigin;
    if (now > lastTime) lastTime = now;
}

double TimeKeeper::getTime() {
    updateLatch();
    return lastTime - discardedTime;
}

double TimeKeeper::getAbsoluteTime() {
    updateLatch();
    return lastTime;
}

void TimeKeeper::onOQAmodeChange(int oldMode, int newMode) {
    // Without bTickWhilePaused the clock stops when the engine leaves MODE_OK;
    // with it, only when the presentation is released.
    const bool tickWhilePaused = OQA && OQA->bTickWhilePaused;
    const int running = tickWhilePaused ? MODE_INACTIVE : MODE_OK;
    const int paused = running - 1;

    if (oldMode == running && newMode == paused) {
        updateLatch();
        discardStart = lastTime;
        OQA_LOG(L"Starting to discard time at %.3lf.", discardStart);
    } else if (oldMode == paused && newMode == running) {
        updateLatch();
        discardedTime += lastTime - discardStart;
        OQA_LOG(L"Discarded time is now %.3lf.", discardedTime);
    }
}
