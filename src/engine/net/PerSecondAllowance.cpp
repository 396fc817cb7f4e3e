#include "engine/net/PerSecondAllowance.h"

bool PerSecondAllowance::take(double now, int32_t amount) {
    // A second since the window opened (or a clock that went back): a new one.
    if (now >= windowStart + 1.0 || now < windowStart) {
        windowStart = now;
        taken = 0;
    }
    if (amount <= perSecond - taken) {
        taken += amount;
        return true;
    }
    ++refused;
    return false;
}

int64_t PerSecondAllowance::takeDueRefusals(double now) {
    if (refused == 0 || (now < lastReport + 1.0 && now >= lastReport)) return 0;
    const int64_t due = refused;
    refused = 0;
    lastReport = now;
    return due;
}
