#pragma once
// The traffic of one second of a connection, or the running totals.
#include <cstdint>

#include "engine/core/object/OqaBase.h"

class NetStatistics : public OqaBase {
public:
    // Role command codes counted (0 to 3 are used).
    static constexpr int COMMANDCOUNTS = 16;

    int32_t packetsOut = 0;
    int32_t packetsIn = 0;
    // Each datagram counts 28 bytes more than its length (IPv4 and UDP headers).
    int32_t bytesOut = 0;
    int32_t bytesIn = 0;
    // Resend requests received; datagrams sent again on request.
    int32_t resendRequests = 0;
    int32_t resends = 0;
    // Received datagrams dropped by a simulated loss; nothing drops them.
    int32_t packetsLost = 0;
    // Payload datagrams that arrived before one with a lower sequence number.
    int32_t outOfOrder = 0;
    // Time keeper seconds; end = start + 1.
    double startTime = 0;
    double endTime = 0;
    int32_t commandCounts[COMMANDCOUNTS] = {};

    // Every counter, the command counts included; the times stay.
    void add(const NetStatistics& other);
    // Every counter and the command counts back to 0; the times stay.
    void clearCounts();
};
