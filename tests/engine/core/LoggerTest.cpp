/*
 * Runs the logger against a temporary home folder and a clock set by hand, then reads the written
 * file back and compares its bytes and lines. Each test makes its TempHome before the logger, so
 * the log is written to and read from the same folder. The clock is a static member of Logger and
 * the command-line parameters are a global, so a test that changes them puts them back.
 */
#include "engine/core/Logger.h"

#include <gtest/gtest.h>

#include "engine/core/Oqa.h"
#include "platform/Platform.h"
#include "platform/WideText.h"
#include "support/LoggedEngine.h"
#include "support/TempHome.h"

namespace {

double logNow = 0;
double logClock() { return logNow; }

// Keeps the clock it finds before the constructor body replaces it, and puts it back at the end of
// the scope, so later tests get the real one.
struct FakeLogClock {
    Logger::Clock saved = Logger::clock;
    FakeLogClock() { Logger::clock = logClock; }
    ~FakeLogClock() { Logger::clock = saved; }
};

// Text after the last newline is not returned, so the line count also proves that the last line
// was ended.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

}  // namespace

TEST(Logger, HeaderAndTimePrefixes) {
    TempHome home;
    FakeLogClock clock;
    commandLineParameters = {L"-x", L"\u00e9t\u00e9"};
    logNow = 10.0;
    {
        Logger logger;
        struct Step {
            double now;
            const wchar_t* text;
        } steps[] = {
            {10.0, L"same millisecond"},
            {12.5, L"after 2.5 s"},
            {12.50048828125, L"less than a millisecond"},
            {12.51611328125, L"Error: a\n Function: b()"},
            {0.5, L"clock stepped back"},
        };
        for (const Step& s : steps) {
            logNow = s.now;
            logger.printf(L"%s", s.text);
        }
    }
    commandLineParameters.clear();
    std::string log = LoggedEngine::logTextIn(home);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.substr(0, 3), "\xEF\xBB\xBF");
    std::vector<std::string> l = lines(log.substr(3));
    ASSERT_EQ(l.size(), 12u) << log;
    EXPECT_EQ(l[0], "\tApplication: QV5demo v5.05.zb 64bit ");
    EXPECT_EQ(l[1].rfind("\tCurrent directory: ", 0), 0u);
    EXPECT_EQ(l[2], "\tCommand-line parameter: [-x]");
    EXPECT_EQ(l[3], "\tCommand-line parameter: [\xC3\xA9t\xC3\xA9]");
    EXPECT_EQ(l[4], "\tLog file: " + LoggedEngine::logPathIn(home));
    EXPECT_EQ(l[5].rfind("\tLog date: ", 0), 0u);
    EXPECT_EQ(l[5].substr(l[5].size() - 4), " UTC");
    EXPECT_EQ(l[6], "\tsame millisecond");
    EXPECT_EQ(l[7], "+2500\tafter 2.5 s");
    EXPECT_EQ(l[8], "\tless than a millisecond");
    // 12.51611328125 is 15.625 ms after the line before it, cut to +15. Measured from 12.5 it
    // would be +16, so a line too close for a prefix still moves the reference time.
    EXPECT_EQ(l[9], "+15\tError: a");
    EXPECT_EQ(l[10], " Function: b()");
    EXPECT_EQ(l[11], "\tclock stepped back");
}

TEST(Logger, CrashLogIsByteCopyAndLaterLinesAreDropped) {
    TempHome home;
    Logger logger;
    logger.printf(L"%s(): %s", L"Oqa", L"Started.");
    // The logger is still alive when the two files are compared, so both must be complete on disk
    // once this call returns.
    logger.closeToCrashLog();
    // A text no header line holds (the current directory may hold "after").
    logger.printf(L"a line past the crash log's copy");
    std::string log = LoggedEngine::logTextIn(home);
    EXPECT_EQ(readFileBytes(home.userDataFolder() + "crash.QV5demo.log"), log);
    EXPECT_NE(log.find("Oqa(): Started.\n"), std::string::npos);
    EXPECT_EQ(log.find("a line past the crash log's copy"), std::string::npos);
}

TEST(Logger, UnwritableFolderMeansNoLogAndNoCrashLog) {
    TempHome home;
    setenv("XDG_DATA_HOME", "/proc/oqa-no-such-folder", 1);
    Logger logger;
    EXPECT_EQ(logger.file, nullptr);
    logger.printf(L"dropped");
    logger.closeToCrashLog();
    EXPECT_FALSE(fileExists(Logger::getCrashLogPath()));
}

TEST(Logger, FunctionFormThroughEngine) {
    TempHome home;
    Oqa engine{Oqa::BareTag{}};
    engine.pLogger = new Logger();
    OQA_LOG(L"value %d", 5);
    delete engine.pLogger;
    engine.pLogger = nullptr;
    std::string log = LoggedEngine::logTextIn(home);
    EXPECT_NE(log.find("TestBody(): value 5\n"), std::string::npos) << log;
}
