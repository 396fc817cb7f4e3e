#include "engine/net/ReceivedPacket.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/net/DatagramLogLimiter.h"
#include "platform/NetAddress.h"
#include "support/LoggedEngine.h"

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
            for (int i = 0; i < c.asked; ++i) written += from.logsPayloadLine() ? 1 : 0;
        }
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(logged.linesHolding(" more lines about the packet from "), *c.told ? 1 : 0);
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
        for (int i = 0; i < 10; ++i) written += own.logsPayloadLine() ? 1 : 0;
        EXPECT_EQ(written, 10);
        EXPECT_TRUE(ReceivedPacket::logsPayloadLine(nullptr));
    }
    EXPECT_EQ(logged.linesHolding(" more lines about the packet from "), 0);
}

// A peer's payload writes a line once: its repeats (copies of one call
// refused alike) are counted with the lines past the three; this program's
// own lines are all written.
TEST(ReceivedPacket, APeersPayloadWritesALineOnce) {
    struct Case {
        const char* name;
        std::vector<const wchar_t*> messages;
        // How many times each of "one", "two", "three", "four" is written.
        std::vector<int> written;
        // The end of the count line, "" for none.
        const char* told;
    };
    const Case cases[] = {
        {"one line five times", {L"one", L"one", L"one", L"one", L"one"}, {1, 0, 0, 0},
         "... and 4 more lines about the packet from 10.0.0.6:4000."},
        {"a repeat between others", {L"one", L"two", L"one", L"three"}, {1, 1, 1, 0},
         "... and 1 more lines about the packet from 10.0.0.6:4000."},
        {"a repeat and one past three", {L"one", L"two", L"one", L"three", L"four"}, {1, 1, 1, 0},
         "... and 2 more lines about the packet from 10.0.0.6:4000."},
        {"three lines", {L"one", L"two", L"three"}, {1, 1, 1, 0}, ""},
    };
    const char* const names[] = {"one", "two", "three", "four"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggedEngine logged;
        DatagramLogLimiter limiter;
        {
            ReceivedPacket from(nullptr, NetAddress(0x0A000006u, 4000), nullptr, 1, &limiter, 10.0);
            for (const wchar_t* message : c.messages) ReceivedPacket::payloadLine(&from, L"local_test", message);
        }
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(logged.linesHolding(std::string("local_test |   ") + names[i]), c.written[i])
                << names[i] << "\n" << logged.logText();
        EXPECT_EQ(logged.linesHolding(" more lines about the packet from "), *c.told ? 1 : 0);
        if (*c.told) {
            EXPECT_TRUE(logged.logContains(c.told)) << logged.logText();
        }
    }

    // This program's own lines, and its own calls', repeats and all.
    LoggedEngine logged;
    {
        ReceivedPacket own;
        for (int i = 0; i < 5; ++i) ReceivedPacket::payloadLine(&own, L"local_test", L"one");
        for (int i = 0; i < 5; ++i) ReceivedPacket::payloadLine(nullptr, L"local_test", L"one");
    }
    EXPECT_EQ(logged.linesHolding("local_test |   one"), 10);
    EXPECT_EQ(logged.linesHolding(" more lines about the packet from "), 0);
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
        for (int i = 0; i < 5; ++i) from.logsPayloadLine();
        EXPECT_TRUE(from.logsTransportLine());
    }
    ReceivedPacket past(nullptr, source, nullptr, 99, &limiter, 20.0);
    int written = 0;
    for (int i = 0; i < 50; ++i) written += past.logsPayloadLine() ? 1 : 0;
    EXPECT_EQ(written, 0);
    EXPECT_FALSE(past.logsTransportLine());
    EXPECT_EQ(past.getHeldLines(), 0);
}

// The transport's own lines about a datagram (a join's steps) are all
// written where the source may write, and take nothing from its payload
// lines; one verdict of the source's share holds both kinds.
TEST(ReceivedPacket, TransportLinesAreHeldByTheSourcesShareAlone) {
    struct Case {
        int transport;
        int payload;
        int transportWritten;
        int payloadWritten;
        // The end of the count line, "" for none.
        const char* told;
    };
    const Case cases[] = {
        {6, 0, 6, 0, ""},
        {4, 3, 4, 3, ""},
        {4, 5, 4, 3, "... and 2 more lines about the packet from 10.0.0.9:7000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transport * 10 + c.payload);
        LoggedEngine logged;
        DatagramLogLimiter limiter;
        int transportWritten = 0;
        int payloadWritten = 0;
        {
            ReceivedPacket from(nullptr, NetAddress(0x0A000009u, 7000), nullptr, 1, &limiter, 30.0);
            for (int i = 0; i < c.transport; ++i) transportWritten += from.logsTransportLine() ? 1 : 0;
            for (int i = 0; i < c.payload; ++i) payloadWritten += from.logsPayloadLine() ? 1 : 0;
        }
        EXPECT_EQ(transportWritten, c.transportWritten);
        EXPECT_EQ(payloadWritten, c.payloadWritten);
        EXPECT_EQ(logged.linesHolding(" more lines about the packet from "), *c.told ? 1 : 0);
        if (*c.told) {
            EXPECT_TRUE(logged.logContains(c.told)) << logged.logText();
        }
    }

    // Past its share: nothing of either kind, and one datagram counted.
    std::vector<std::wstring> reports;
    DatagramLogLimiter limiter([&](const std::wstring& line) { reports.push_back(line); });
    const NetAddress source(0x0A00000Au, 7000);
    for (int packet = 0; packet < DatagramLogLimiter::FIRSTLOGGED; ++packet)
        EXPECT_TRUE(ReceivedPacket(nullptr, source, nullptr, packet + 1, &limiter, 40.0).logsTransportLine());
    {
        ReceivedPacket past(nullptr, source, nullptr, 99, &limiter, 40.0);
        for (int i = 0; i < 10; ++i) EXPECT_FALSE(past.logsTransportLine());
        for (int i = 0; i < 10; ++i) EXPECT_FALSE(past.logsPayloadLine());
    }
    limiter.flush(41.5);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], L"WARNING: ... and 1 more from 10.0.0.10 (datagrams not logged).");
}
