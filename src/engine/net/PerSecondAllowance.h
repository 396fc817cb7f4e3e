#pragma once
// A count of things allowed per second (what a person makes by hand: chat
// lines, paint requests, pauses; the server's messages a client shows): the
// first `perSecond` of each second are taken, the rest refused and counted
// for one report a second at most.
#include <cstdint>

class PerSecondAllowance {
public:
    explicit PerSecondAllowance(int32_t perSecond = 1) : perSecond(perSecond) {}

    // Whether one more, of `amount` units, is allowed at `now` (seconds): the
    // units taken this second stay within `perSecond`; a refusal is counted
    // as one.
    bool take(double now, int32_t amount = 1);
    // The refusals not yet told, when a second has passed since the last
    // report (then they count as told); 0 otherwise.
    int64_t takeDueRefusals(double now);
    int64_t getUntoldRefusals() const { return refused; }
    int32_t getPerSecond() const { return perSecond; }

private:
    int32_t perSecond;
    double windowStart = -1.0e300;
    int32_t taken = 0;
    int64_t refused = 0;
    double lastReport = -1.0e300;
};
