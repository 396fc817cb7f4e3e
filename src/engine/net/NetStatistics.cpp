/*
 * Sums traffic counters field by field, so that one second's figures can be folded into running
 * totals, and zeroes them for reuse; a new counter needs a line in both methods.
 */
#include "engine/net/NetStatistics.h"

void NetStatistics::add(const NetStatistics& other) {
    packetsOut += other.packetsOut;
    packetsIn += other.packetsIn;
    bytesOut += other.bytesOut;
    bytesIn += other.bytesIn;
    resendRequests += other.resendRequests;
    resends += other.resends;
    packetsLost += other.packetsLost;
    outOfOrder += other.outOfOrder;
    for (int i = 0; i < COMMANDCOUNTS; ++i) commandCounts[i] += other.commandCounts[i];
}

void NetStatistics::clearCounts() {
    packetsOut = packetsIn = bytesOut = bytesIn = 0;
    resendRequests = resends = packetsLost = outOfOrder = 0;
    for (int32_t& count : commandCounts) count = 0;
}
