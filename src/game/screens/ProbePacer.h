#pragma once
// Paces the matchmaking screen's probes: at most one to an address per
// INTERVAL, so that no run of matches (from the master server or from
// anyone who learnt its nonce) makes this program stream datagrams at an
// address. It remembers the addresses probed within the last INTERVAL, at
// most MAXADDRESSES of them; while that many are fresh, nothing is probed.
#include <vector>

#include "platform/NetAddress.h"

class ProbePacer {
public:
    static constexpr double INTERVAL = 1.0;
    // A match brings one peer; a host is matched with a few a second at most.
    static constexpr int MAXADDRESSES = 16;

    // Whether a probe may go to the address at this time (seconds); when it
    // may, the time is kept for the address.
    bool take(const NetAddress& address, double now);

private:
    struct Probe {
        NetAddress address;
        double time = 0.0;
    };
    std::vector<Probe> recent;
};
