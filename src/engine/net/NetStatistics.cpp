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
