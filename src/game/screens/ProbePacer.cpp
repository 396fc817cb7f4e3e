#include "game/screens/ProbePacer.h"

#include <algorithm>

bool ProbePacer::take(const NetAddress& address, double now) {
    // 1. Probes older than the interval no longer count (nor do any from a
    //    clock that went back).
    std::erase_if(recent, [now](const Probe& probe) { return now >= probe.time + INTERVAL || now < probe.time; });
    // 2. One to the address within the interval, or a full table: none.
    const bool bRecent =
        std::any_of(recent.begin(), recent.end(), [&](const Probe& probe) { return probe.address == address; });
    if (bRecent || static_cast<int>(recent.size()) >= MAXADDRESSES) return false;
    recent.push_back({address, now});
    return true;
}
