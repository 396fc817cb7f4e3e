#include "engine/net/DatagramLogLimiter.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <sstream>
#include <string>

#include "platform/NetAddress.h"
#include "support/LoggedEngine.h"

// Five datagrams logged, then one count a second of those that were not,
// none when there were none.
TEST(DatagramLogLimiter, OneSourceGetsFiveLinesThenACountASecond) {
    LoggedEngine logged;
    DatagramLogLimiter limiter;
    const NetAddress source(0x0A000001u, 5000);
    int allowed = 0;
    for (int i = 0; i < 10000; ++i) allowed += limiter.allow(source, 100.0) ? 1 : 0;
    EXPECT_EQ(allowed, 5);
    struct Step {
        double time;
        // Datagrams from the source at that time, before the flush.
        int more;
        // Count lines written so far.
        int countLines;
        const char* line;
    };
    const Step steps[] = {
        {100.5, 0, 0, nullptr},
        {101.0, 0, 1, "WARNING: ... and 9995 more from 10.0.0.1 (datagrams not logged)."},
        {101.5, 3, 1, nullptr},
        {102.0, 0, 2, "WARNING: ... and 3 more from 10.0.0.1 "},
        {104.0, 0, 2, nullptr},
        {104.5, 2, 3, "WARNING: ... and 2 more from 10.0.0.1 "},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.time);
        for (int i = 0; i < s.more; ++i) EXPECT_FALSE(limiter.allow(source, s.time));
        limiter.flush(s.time);
        EXPECT_EQ(logged.linesHolding("more from 10.0.0.1 "), s.countLines);
        if (s.line) {
            EXPECT_TRUE(logged.logContains(s.line)) << s.line;
        }
    }
}

// A thousand sources: 64 have entries, the rest share one; their count
// lines come four a second, the longest waiting first; quiet sources are
// forgotten and start afresh.
TEST(DatagramLogLimiter, SourceTableIsBounded) {
    LoggedEngine logged;
    DatagramLogLimiter limiter;
    int allowed = 0;
    for (uint32_t n = 1; n <= 1000; ++n)
        for (int i = 0; i < 10; ++i) allowed += limiter.allow(NetAddress(0x0A000000u + n, 5000), 50.0) ? 1 : 0;
    EXPECT_EQ(limiter.getSourceCount(), 64);
    EXPECT_EQ(allowed, 64 * 5 + 5);
    limiter.flush(51.0);
    EXPECT_EQ(logged.linesHolding("WARNING: ... and "), 4);
    for (double t = 51.0; t <= 70.0; t += 0.05) limiter.flush(t);
    EXPECT_EQ(logged.linesHolding("WARNING: ... and 5 more from 10.0."), 64);
    EXPECT_EQ(logged.linesHolding("WARNING: ... and 9355 more from other sources"), 1);
    EXPECT_EQ(logged.linesHolding("WARNING: ... and "), 65);

    // Still inside the quiet time: kept.
    limiter.flush(79.0);
    EXPECT_EQ(limiter.getSourceCount(), 64);
    limiter.flush(81.0);
    EXPECT_EQ(limiter.getSourceCount(), 0);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.allow(NetAddress(0x0A000001u, 1000), 82.0)) << i;
    EXPECT_FALSE(limiter.allow(NetAddress(0x0A000001u, 1000), 82.0));
    EXPECT_EQ(limiter.getSourceCount(), 1);
}

// One address on 64 ports is one source: five lines, then one count line a
// second for all its ports.
TEST(DatagramLogLimiter, PortsOfOneAddressAreOneSource) {
    LoggedEngine logged;
    DatagramLogLimiter limiter;
    int allowed = 0;
    for (double t = 10.0; t < 20.0; t += 0.05) {
        for (int port = 1; port <= 64; ++port)
            allowed += limiter.allow(NetAddress(0x0A000001u, static_cast<uint16_t>(port)), t) ? 1 : 0;
        limiter.flush(t);
    }
    EXPECT_EQ(limiter.getSourceCount(), 1);
    EXPECT_EQ(allowed, 5);
    EXPECT_GE(logged.linesHolding("more from 10.0.0.1 (datagrams not logged)."), 9);
    EXPECT_LE(logged.linesHolding("WARNING: ... and "), 10);
}

// Many addresses sending every second for a minute: four count lines a
// second in all, which still account for every datagram held back.
TEST(DatagramLogLimiter, CountLinesAreBoundedInAll) {
    LoggedEngine logged;
    int64_t reported = 0;
    int lines = 0;
    DatagramLogLimiter limiter([&](const std::wstring& line) {
        ++lines;
        reported += std::wcstoll(line.c_str() + std::wstring(L"WARNING: ... and ").size(), nullptr, 10);
    });
    int64_t held = 0;
    for (double t = 100.0; t < 160.0; t += 0.05) {
        for (uint32_t n = 1; n <= 100; ++n) held += limiter.allow(NetAddress(0x0A000000u + n, 7000), t) ? 0 : 1;
        limiter.flush(t);
    }
    EXPECT_LE(lines, 4 * 60 + 4);
    EXPECT_GE(lines, 4 * 50);
    for (double t = 160.0; t < 200.0; t += 0.05) limiter.flush(t);
    EXPECT_EQ(reported, held);
}
