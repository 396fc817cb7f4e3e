#include "engine/net/ReceivedPacket.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/net/DatagramLogLimiter.h"
#include "platform/NetAddress.h"
#include "support/LoggedEngine.h"

namespace {

int linesHolding(const LoggedEngine& logged, const std::string& text) {
    std::istringstream lines(logged.logText());
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

}  // namespace

// A peer's packet writes its first three lines, however many it asks for,
// and tells the others in one line as it ends; this program's own packets
// write every line.
TEST(ReceivedPacket, APeersPacketWritesThreeLinesAndCountsTheRest) {
    struct Case {
        int asked;
        int written;
        // The end of the count line, "" for none.
        const char* told;
    };
    const Case cases[] = {
        {0, 0, ""},
        {1, 1, ""},
        {3, 3, ""},
        {4, 3, "... and 1 more lines about the packet from 10.0.0.7:5000."},
        {10, 3, "... and 7 more lines about the packet from 10.0.0.7:5000."},
        {1000, 3, "... and 997 more lines about the packet from 10.0.0.7:5000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        LoggedEngine logged;
        DatagramLogLimiter limiter;
        int written = 0;
        {
            ReceivedPacket from(nullptr, NetAddress(0x0A000007u, 5000), nullptr, 1, &limiter, 10.0);
            EXPECT_TRUE(from.isFromPeer());
            EXPECT_EQ(from.getSenderID(), -1);
            for (int i = 0; i < c.asked; ++i) written += from.logs() ? 1 : 0;
        }
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(linesHolding(logged, " more lines about the packet from "), *c.told ? 1 : 0);
        if (*c.told) {
            EXPECT_TRUE(logged.logContains(c.told)) << logged.logText();
        }
    }

    // The program's own packet, and a call of its own code.
    LoggedEngine logged;
    {
        ReceivedPacket own;
        EXPECT_FALSE(own.isFromPeer());
        int written = 0;
        for (int i = 0; i < 10; ++i) written += own.logs() ? 1 : 0;
        EXPECT_EQ(written, 10);
        EXPECT_TRUE(ReceivedPacket::logs(nullptr));
    }
    EXPECT_EQ(linesHolding(logged, " more lines about the packet from "), 0);
}

// The source's share of the log is asked once a packet: a source past its
// share writes nothing and counts one datagram however many lines it asks;
// the closing line is written whenever the source may write.
TEST(ReceivedPacket, TheSourcesShareIsAskedOncePerPacket) {
    LoggedEngine logged;
    DatagramLogLimiter limiter;
    const NetAddress source(0x0A000008u, 6000);
    for (int packet = 0; packet < DatagramLogLimiter::FIRSTLOGGED; ++packet) {
        ReceivedPacket from(nullptr, source, nullptr, packet + 1, &limiter, 20.0);
        for (int i = 0; i < 5; ++i) from.logs();
        EXPECT_TRUE(from.sourceLogs());
    }
    ReceivedPacket past(nullptr, source, nullptr, 99, &limiter, 20.0);
    int written = 0;
    for (int i = 0; i < 50; ++i) written += past.logs() ? 1 : 0;
    EXPECT_EQ(written, 0);
    EXPECT_FALSE(past.sourceLogs());
    EXPECT_EQ(past.getHeldLines(), 0);
}
