#pragma once
// The engine's monotonic clock in seconds; leaves out the time the engine
// spends paused (outside the running mode).
#include "engine/core/object/OqaBase.h"

class TimeKeeper : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // The platform clock and sleep; tests inject their own.
    typedef double (*Clock)();
    typedef void (*Sleep)(int milliseconds);
    static Clock clock;
    static Sleep sleep;

    double sleepGranularity = 0;
    double discardStart = 0;
    double discardedTime = 0;
    double lastTime = 0;
    double absoluteTimeOrigin = 0;

    // Measures the clock's resolution and the sleep granularity (at least 12 ms).
    TimeKeeper();
    ~TimeKeeper() override;

    // Game time: the latched clock minus the discarded spans.
    double getTime();
    // The latched clock, nothing discarded.
    double getAbsoluteTime();
    void onOQAmodeChange(int oldMode, int newMode) override;

private:
    // lastTime := max(lastTime, clock - absoluteTimeOrigin).
    void updateLatch();
};
