#include "engine/net/DatagramLogLimiter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/NetAddress.h"
#include "support/LoggedEngine.h"

namespace {

// Lines of the log holding the text.
int countLogLines(const LoggedEngine& logged, const std::string& text) {
    std::istringstream lines(logged.logText());
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

}  // namespace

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
        {101.0, 0, 1, "WARNING: ... and 9995 more from 10.0.0.1:5000 (datagrams not logged)."},
        {101.5, 3, 1, nullptr},
        {102.0, 0, 2, "WARNING: ... and 3 more from 10.0.0.1:5000"},
        {104.0, 0, 2, nullptr},
        {104.5, 2, 3, "WARNING: ... and 2 more from 10.0.0.1:5000"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.time);
        for (int i = 0; i < s.more; ++i) EXPECT_FALSE(limiter.allow(source, s.time));
        limiter.flush(s.time);
        EXPECT_EQ(countLogLines(logged, "more from 10.0.0.1:5000"), s.countLines);
        if (s.line) {
            EXPECT_TRUE(logged.logContains(s.line)) << s.line;
        }
    }
}

// A thousand sources: 64 have entries, the rest share one; quiet sources
// are forgotten and start afresh.
TEST(DatagramLogLimiter, SourceTableIsBounded) {
    LoggedEngine logged;
    DatagramLogLimiter limiter;
    int allowed = 0;
    for (int port = 1; port <= 1000; ++port)
        for (int i = 0; i < 10; ++i)
            allowed += limiter.allow(NetAddress(0x0A000001u, static_cast<uint16_t>(port)), 50.0) ? 1 : 0;
    EXPECT_EQ(limiter.getSourceCount(), 64);
    EXPECT_EQ(allowed, 64 * 5 + 5);
    limiter.flush(51.0);
    EXPECT_EQ(countLogLines(logged, "WARNING: ... and 5 more from 10.0.0.1:"), 64);
    EXPECT_EQ(countLogLines(logged, "WARNING: ... and 9355 more from other sources"), 1);

    // Still inside the quiet time: kept.
    limiter.flush(79.0);
    EXPECT_EQ(limiter.getSourceCount(), 64);
    limiter.flush(81.0);
    EXPECT_EQ(limiter.getSourceCount(), 0);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.allow(NetAddress(0x0A000001u, 1000), 82.0)) << i;
    EXPECT_FALSE(limiter.allow(NetAddress(0x0A000001u, 1000), 82.0));
    EXPECT_EQ(limiter.getSourceCount(), 1);
}
