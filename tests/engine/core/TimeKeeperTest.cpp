/*
 * Drives the engine's time keeper and frame limiter from a hand-moved clock, so that the expected
 * times can be worked out on paper. The fixture swaps the static clock and sleep functions for
 * fakes that share the globals below. A test typically calls start(), places the clock with
 * setTime(), triggers a mode change or a wait, and compares the resulting times. start() has to
 * come before setTime(), which reads the keeper's origin. The last tests leave the fakes aside and
 * check the platform clock, date formatting and the calendar time.
 */
#include "engine/core/TimeKeeper.h"

#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/FrameLimiter.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "platform/Platform.h"
#include "support/LoggedEngine.h"
#include "support/TempHome.h"

namespace {

// A clock the test moves by hand. Every read adds readStep (so that the
// resolution measurement at construction sees the clock move); every sleep
// advances it by the next queued duration, or by the milliseconds asked for.
double keeperNow = 0;
// Zero freezes the clock between reads, so repeated reads give the same time.
double readStep = 0;
// In seconds, unlike the millisecond requests recorded in keeperSleeps.
std::deque<double> sleepDurations;
std::vector<int> keeperSleeps;

double keeperClock() {
    // Returns the time before the step, so the first read after a reset to 1000.0 gives exactly
    // 1000.0.
    double t = keeperNow;
    keeperNow += readStep;
    return t;
}

void keeperSleep(int ms) {
    keeperSleeps.push_back(ms);
    if (!sleepDurations.empty()) {
        keeperNow += sleepDurations.front();
        sleepDurations.pop_front();
    } else {
        keeperNow += ms / 1000.0;
    }
}

class TimeKeeperTest : public testing::Test {
protected:
    std::unique_ptr<Oqa> oqa;
    // Saved by the member initialisers, which run before SetUp() installs the fakes.
    TimeKeeper::Clock savedClock = TimeKeeper::clock;
    TimeKeeper::Sleep savedSleep = TimeKeeper::sleep;

    void SetUp() override {
        oqa = std::make_unique<Oqa>(Oqa::BareTag{});
        TimeKeeper::clock = keeperClock;
        TimeKeeper::sleep = keeperSleep;
        keeperNow = 1000.0;
        readStep = 0.001;
        sleepDurations.clear();
        keeperSleeps.clear();
    }

    void TearDown() override {
        // The keeper goes while its engine still exists, and the saved clock and sleep return
        // last, once both are gone.
        delete oqa->pTimeKeeper;
        oqa->pTimeKeeper = nullptr;
        oqa.reset();
        TimeKeeper::clock = savedClock;
        TimeKeeper::sleep = savedSleep;
    }

    // Builds the engine's time keeper on the stepping clock, then stops the
    // clock so that the test sets every reading itself.
    TimeKeeper* start() {
        // Lets a loop call start() once per case without leaking the former keeper; deleting a
        // null pointer does nothing.
        delete oqa->pTimeKeeper;
        readStep = 0.001;
        oqa->pTimeKeeper = new TimeKeeper;
        readStep = 0;
        // Drops the sleeps of the construction, so that later checks see only those the test
        // causes.
        keeperSleeps.clear();
        return oqa->pTimeKeeper;
    }

    // Puts the platform clock at the given time after the origin.
    void setTime(double sinceOrigin) { keeperNow = oqa->pTimeKeeper->absoluteTimeOrigin + sinceOrigin; }
};

}  // namespace

// The constructor sleeps twelve times for 1 ms and keeps the shortest measured span. With 1 ms
// sleeps a span is 0.001 slept plus 0.001 for the clock step, 0.002 in all. In the second case the
// shortest counted sleep is 0.015, which gives 0.016; the 0.5 entries fall between the pairs.
TEST_F(TimeKeeperTest, ConstructionMeasuresSleepGranularity) {
    struct Case {
        const char* name;
        std::vector<double> sleepDurations;  // empty: every sleep takes what it asked for
        double granularity;
    };
    const Case cases[] = {
        // Each measured pair spans one sleep and one clock step of 1 ms.
        {"1 ms sleeps", {}, 0.002},
        // Only the sleeps between r(2k) and r(2k+1) count; the shortest wins.
        {"shortest pair",
         {0.5, 0.020, 0.5, 0.015, 0.5, 0.030, 0.5, 0.025, 0.5, 0.040, 0.5, 0.050},
         0.016},
        // None shorter than a second: the granularity stays 0.
        {"sleeps of a second", std::vector<double>(12, 1.0), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keeperNow = 1000.0;
        readStep = 0.001;
        sleepDurations.assign(c.sleepDurations.begin(), c.sleepDurations.end());
        keeperSleeps.clear();
        // Built directly because start() would clear keeperSleeps, which is checked below.
        TimeKeeper* tk = new TimeKeeper;
        EXPECT_EQ(tk->absoluteTimeOrigin, 1000.0);
        EXPECT_NEAR(tk->sleepGranularity, c.granularity, 1e-9);
        EXPECT_EQ(keeperSleeps, std::vector<int>(12, 1));
        EXPECT_EQ(tk->discardedTime, 0.0);
        delete tk;
    }
}

TEST_F(TimeKeeperTest, RegisteredAsRootWithoutFactory) {
    TimeKeeper* tk = start();
    EXPECT_EQ(tk->getRuntimeClass(), &TimeKeeper::classRecord);
    EXPECT_EQ(tk->ownerLink.parent, &oqa->allObjectsList) << "listed among the live objects";
}

// Both times hold the highest reading so far: when the clock falls from 5.0 to 3.0 they stay at
// 5.0, and they move again once it passes 5.0.
TEST_F(TimeKeeperTest, LatchNeverGoesBack) {
    TimeKeeper* tk = start();
    struct Step {
        double clock;
        double expected;
    };
    const Step steps[] = {{5.0, 5.0}, {3.0, 5.0}, {-10.0, 5.0}, {5.5, 5.5}, {7.25, 7.25}, {7.0, 7.25}};
    for (const Step& s : steps) {
        setTime(s.clock);
        EXPECT_DOUBLE_EQ(tk->getTime(), s.expected) << s.clock;
        EXPECT_DOUBLE_EQ(tk->getAbsoluteTime(), s.expected) << s.clock;
    }
}

// bTickWhilePaused selects which mode change opens a span to discard: MODE_OK to MODE_INACTIVE
// when false, MODE_INACTIVE to MODE_RELEASED when true. The reverse change closes it. A span from
// 100 to 160 removes 60, so getTime() drops from 160 to 100 while getAbsoluteTime() stays at 160.
// The other pair of modes removes nothing.
TEST_F(TimeKeeperTest, DiscardedSpans) {
    struct Case {
        bool tickWhilePaused;
        int pause[2];
        int resume[2];
        double discarded;
    };
    const Case cases[] = {
        {false, {MODE_OK, MODE_INACTIVE}, {MODE_INACTIVE, MODE_OK}, 60.0},
        {false, {MODE_INACTIVE, MODE_RELEASED}, {MODE_RELEASED, MODE_INACTIVE}, 0.0},
        {true, {MODE_OK, MODE_INACTIVE}, {MODE_INACTIVE, MODE_OK}, 0.0},
        {true, {MODE_INACTIVE, MODE_RELEASED}, {MODE_RELEASED, MODE_INACTIVE}, 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tickWhilePaused << " " << c.pause[0] << "->" << c.pause[1]);
        oqa->bTickWhilePaused = c.tickWhilePaused;
        // A fresh keeper for each case, since discardedTime adds up over a keeper's life.
        TimeKeeper* tk = start();

        setTime(100.0);
        tk->onOQAmodeChange(c.pause[0], c.pause[1]);
        setTime(160.0);
        EXPECT_DOUBLE_EQ(tk->getTime(), 160.0) << "keeps advancing while the span is open";
        tk->onOQAmodeChange(c.resume[0], c.resume[1]);
        EXPECT_DOUBLE_EQ(tk->discardedTime, c.discarded);
        EXPECT_DOUBLE_EQ(tk->getTime(), 160.0 - c.discarded);
        EXPECT_DOUBLE_EQ(tk->getAbsoluteTime(), 160.0);
        setTime(161.0);
        EXPECT_DOUBLE_EQ(tk->getTime(), 161.0 - c.discarded);
    }
}

TEST_F(TimeKeeperTest, DiscardedSpansAddUp) {
    oqa->bTickWhilePaused = false;
    TimeKeeper* tk = start();
    const double spans[][2] = {{10.0, 15.0}, {20.0, 20.5}, {30.0, 40.0}};
    for (const auto& span : spans) {
        setTime(span[0]);
        tk->onOQAmodeChange(MODE_OK, MODE_INACTIVE);
        // The start is kept on the absolute scale: the second span starts at 20, although
        // getTime() is at 15 by then.
        EXPECT_DOUBLE_EQ(tk->discardStart, span[0]);
        setTime(span[1]);
        tk->onOQAmodeChange(MODE_INACTIVE, MODE_OK);
    }
    // 5 + 0.5 + 10 seconds make 15.5, so a clock at 50 reads as 34.5.
    EXPECT_DOUBLE_EQ(tk->discardedTime, 15.5);
    setTime(50.0);
    EXPECT_DOUBLE_EQ(tk->getTime(), 34.5);
}

TEST_F(TimeKeeperTest, LogLines) {
    TempHome home;
    {
        Logger logger;
        oqa->pLogger = &logger;
        TimeKeeper* tk = start();
        setTime(100.0);
        tk->onOQAmodeChange(MODE_OK, MODE_INACTIVE);
        setTime(160.0);
        tk->onOQAmodeChange(MODE_INACTIVE, MODE_OK);
        // Cleared before logger goes out of scope, as the engine and its keeper live on until
        // TearDown().
        oqa->pLogger = nullptr;
    }
    // The lines after the log's header, without their time prefixes.
    std::vector<std::string> lines;
    const std::string log = LoggedEngine::logTextIn(home);
    size_t start = log.find("TimeKeeper(): ");
    ASSERT_NE(start, std::string::npos) << log;
    // Goes back to just after the tab before the first message, which cuts off its time prefix.
    start = log.rfind('\t', start) + 1;
    for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = log.substr(start, end - start);
        // The first line has no tab left, so find() gives npos and npos + 1 wraps to 0, keeping it
        // whole. Later lines lose everything up to their first tab.
        lines.push_back(line.substr(line.find('\t') + 1));
    }
    // The first three reads, 1000.000, 1000.001 and 1000.002, are the origin, t1 and t2, hence the
    // resolution of 1 ms.
    const std::vector<std::string> expected = {
        "TimeKeeper(): Starting...",
        "TimeKeeper(): absoluteTimeOrigin: 1000.000000.",
        "TimeKeeper(): t1=1000.001000000, t2=1000.002000000",
        "TimeKeeper(): getAbsoluteTime() resolution: 1.000000000 ms",
        "TimeKeeper(): sleep() granularity: 2.000 ms.",
        "TimeKeeper(): Started.",
        "onOQAmodeChange(): Starting to discard time at 100.000.",
        "onOQAmodeChange(): Discarded time is now 60.000.",
    };
    EXPECT_EQ(lines, expected);
}

// setPeriod() sets both the current and the previous frame time to now, so the first delta is 0
// and not the 42 seconds since the origin.
TEST_F(TimeKeeperTest, FirstFrameAfterSetPeriodHasNoDelta) {
    start();
    setTime(42.0);
    oqa->frameLimiter.setPeriod(0.001);
    EXPECT_DOUBLE_EQ(oqa->frameLimiter.frameTime, 42.0);
    EXPECT_DOUBLE_EQ(oqa->frameLimiter.previousFrameTime, 42.0);
    EXPECT_DOUBLE_EQ(oqa->frameLimiter.period, 0.001);
    EXPECT_EQ(oqa->getFrameDelta(), 0.0);
    EXPECT_DOUBLE_EQ(oqa->getFrameTime(), 42.0);
}

// In the first row the wait reads 10.0025, has 7.5 ms left to the target 10.010, takes off the 2
// ms granularity and sleeps the whole 5 ms of the remaining 5.5. The read moves the clock to
// 10.0026 and the sleep to 10.0077, so the second read gives a lateness of -0.0023.
TEST_F(TimeKeeperTest, FrameLimiterWait) {
    struct Case {
        const char* name;
        double granularity;
        double elapsed;  // since the frame time when wait starts
        std::vector<int> sleeps;
        double sleptFor;  // how far the sleeps move the clock
        double frameTime;  // after the wait, from the old frame time
        double lateness;
    };
    // Period 10 ms. Each clock read moves it on by 0.1 ms: the wait reads it
    // twice and only sleeps, so it ends short of the target where a spinning
    // wait would end on it.
    const Case cases[] = {
        {"early: sleeps short by the granularity", 0.002, 0.0025, {5}, 0.0051, 0.010, -0.0023},
        {"a coarser granularity sleeps shorter", 0.004, 0.0025, {3}, 0.0031, 0.010, -0.0043},
        {"under 1 ms past the granularity: a sleep of 0", 0.002, 0.0075, {0}, 0.0001, 0.010, -0.0023},
        {"within the granularity: still 1 ms", 0.002, 0.0092, {1}, 0.0011, 0.010, 0.0004},
        {"no granularity measured: the whole rest", 0.0, 0.0025, {7}, 0.0070, 0.010, -0.0004},
        {"less than a period late advances one period", 0.002, 0.0150, {}, 0.0, 0.010, 0.0051},
        {"more than a period late resynchronises", 0.002, 0.0250, {}, 0.0, 0.0351, 0.0151},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeKeeper* tk = start();
        tk->sleepGranularity = c.granularity;
        FrameLimiter& limiter = oqa->frameLimiter;
        setTime(10.0);
        limiter.setPeriod(0.010);
        setTime(10.0 + c.elapsed);
        EXPECT_NEAR(limiter.getTimeInFrame(), c.elapsed, 1e-9);

        // One entry per expected sleep; the late rows expect none and leave the queue empty.
        sleepDurations.assign(c.sleeps.size(), c.sleptFor);
        readStep = 0.0001;
        limiter.wait();
        readStep = 0;
        EXPECT_EQ(keeperSleeps, c.sleeps);
        EXPECT_DOUBLE_EQ(limiter.previousFrameTime, 10.0);
        // Up to a period late, the frame time moves by exactly one period, to 10.010. In the last
        // row the second read is 10.0251, 15.1 ms past that target, so the frame time becomes this
        // reading plus a period, 10.0351.
        EXPECT_NEAR(limiter.frameTime, 10.0 + c.frameTime, 1e-9);
        EXPECT_NEAR(limiter.lateness, c.lateness, 1e-9);
    }
}

// The real platform clock: construction takes at least twelve 1 ms sleeps.
TEST(TimeKeeperRealClock, ConstructionTakesAtLeastTwelveMilliseconds) {
    Oqa oqa{Oqa::BareTag{}};
    const double before = getTimeSeconds();
    TimeKeeper* tk = new TimeKeeper;
    const double after = getTimeSeconds();
    EXPECT_GE(after - before, 0.012);
    EXPECT_GE(tk->sleepGranularity, 0.0);
    // A span of a second or more is not taken and leaves 0, so the result stays under 1.
    EXPECT_LT(tk->sleepGranularity, 1.0);
    EXPECT_GE(tk->getTime(), 0.0);
    delete tk;
}

// The text is in UTC with dots between the parts of the time. -1 is the second before the epoch,
// and 4102444799 lies beyond a signed 32-bit time.
TEST(DateTime, FormatDateTime) {
    struct Case {
        int64_t time;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, L"1970-01-01 00.00.00"},
        {1700000000, L"2023-11-14 22.13.20"},
        {951782400, L"2000-02-29 00.00.00"},
        {-1, L"1969-12-31 23.59.59"},
        {4102444799, L"2099-12-31 23.59.59"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatDateTime(c.time), c.text) << c.time;
}

TEST(DateTime, GetCurrentTimeIsTheCalendarTime) {
    // Bracketing with time() lets the second change during the test without a failure.
    const int64_t before = static_cast<int64_t>(time(nullptr));
    int64_t now = 0;
    getCurrentTime(&now);
    const int64_t after = static_cast<int64_t>(time(nullptr));
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}
