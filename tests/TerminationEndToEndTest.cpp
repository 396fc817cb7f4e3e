// SIGTERM makes the real program quit within 5 s whatever it is doing (the
// main loop takes it, or the grace ends the program): in developer mode with
// every bit of debugLevel set, as soon as it runs its game loop, with a plain
// configuration in the first menu, and in the first menu with a font cache
// setting that once hung the first drawn text. Once the main loop has taken
// the signal, the shutdown's saves are not cut, however long the shutdown
// takes or is held.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/TerminationSignal.h"
#include "support/EndToEnd.h"
#include "support/EndToEndSteps.h"

namespace {

// Seconds from SIGTERM until the main loop has taken it (its log line) or
// the program has ended; the exit status in *status once it has ended (-1
// when it had not within the stall limit and a minute).
double secondsToQuit(EndToEnd& game, int* status) {
    const auto sent = std::chrono::steady_clock::now();
    kill(game.programProcess(), SIGTERM);
    game.waitForLog("SIGTERM received: quitting.", 60.0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    *status = game.waitForExit(TerminationSignal::STALLSECONDS + 60.0);
    return seconds;
}

// Waits until the process is stopped (state T in /proc/<pid>/stat).
bool waitUntilStopped(pid_t pid, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t nameEnd = line.rfind(')');
        if (nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] == 'T') return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace

TEST(TerminationEndToEnd, DeveloperModeWithEveryDebugBitQuitsWithinFiveSeconds) {
    EndToEnd::Options options;
    options.extraConfig = "[Oqa]\ndebugCode=40962\ndebugLevel=2147483647\n";
    EndToEnd game(options);
    ASSERT_TRUE(game.start()) << game.report();
    ASSERT_TRUE(game.waitForLog("createOQA(): Entering game loop.")) << game.report();
    // Only the flags that exist are taken.
    EXPECT_TRUE(game.logHas("debugLevel 2147483647 has bits of no debug flag; using 1023.")) << game.report();
    // A few frames of the loader with every overlay on.
    ASSERT_TRUE(game.waitForLog("loadStuff(): Step 5 of ")) << game.report();
    int status = -1;
    const double seconds = secondsToQuit(game, &status);
    EXPECT_LT(seconds, 5.0) << game.report();
    // Ended the usual way, or by the grace time's forced exit.
    EXPECT_TRUE(status == 0 || status == 143) << status << "\n" << game.report();
}

TEST(TerminationEndToEnd, PlainConfigurationInTheFirstMenuQuitsWithinFiveSecondsAndEndsCleanly) {
    EndToEnd game;
    startToFirstMenu(game);
    if (::testing::Test::HasFatalFailure()) return;
    int status = -1;
    const double seconds = secondsToQuit(game, &status);
    EXPECT_LT(seconds, 5.0) << game.report();
    EXPECT_EQ(status, 0) << game.report();
    EXPECT_TRUE(game.logHas("SIGTERM received: quitting.")) << game.report();
    EXPECT_TRUE(game.logHas("~Oqa(): Done. Clean exit.")) << game.report();
}

// A font cache time-to-live of 0 let a text of two rows take its own first
// row back for its second: the row chain looped and the first text drawn
// hung the program behind the starfield. It is taken as 1.
TEST(TerminationEndToEnd, FontCacheTimeToLiveOfZeroReachesTheFirstMenuAndQuitsWithinFiveSeconds) {
    EndToEnd::Options options;
    options.extraConfig = "[FontCache]\ncacheTTLframes=0\n";
    EndToEnd game(options);
    startToFirstMenu(game);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_TRUE(game.logHas("[FontCache] cacheTTLframes=0 is outside 1 to 60; using 1.")) << game.report();
    int status = -1;
    const double seconds = secondsToQuit(game, &status);
    EXPECT_LT(seconds, 5.0) << game.report();
    EXPECT_EQ(status, 0) << game.report();
    EXPECT_TRUE(game.logHas("~Oqa(): Done. Clean exit.")) << game.report();
}

// A logout's SIGTERM on a loaded machine: the main loop takes it, and the
// shutdown that follows is held still (the process stopped) past the grace.
// Nothing cuts it: every file the exit saves is written, none is left
// half-written beside it, and the program ends with status 0.
TEST(TerminationEndToEnd, AShutdownHeldStillPastTheGraceSavesEveryFileAndEndsCleanly) {
    EndToEnd game;
    startToFirstMenu(game);
    if (::testing::Test::HasFatalFailure()) return;
    // The files the exit saves, removed so that only the exit brings them back.
    const std::string folder = game.userFolder();
    const char* savedAtExit[] = {"QV5demo.cfg", "QV5demo.pro", "QV5demo.hst"};
    for (const char* name : savedAtExit) ASSERT_TRUE(std::filesystem::remove(folder + name)) << name;

    const pid_t pid = game.programProcess();
    kill(pid, SIGTERM);
    ASSERT_TRUE(game.waitForLog("SIGTERM received: quitting.")) << game.report();
    kill(pid, SIGSTOP);
    ASSERT_TRUE(waitUntilStopped(pid, 30.0)) << game.report();
    EXPECT_FALSE(game.logHas("~Oqa(): Done. Clean exit.")) << "the shutdown ended before it was held\n"
                                                           << game.report();
    // Held still until well past the grace, as a stalled machine would.
    std::this_thread::sleep_for(std::chrono::seconds(TerminationSignal::GRACESECONDS + 2));
    kill(pid, SIGCONT);

    EXPECT_EQ(game.waitForExit(), 0) << game.report();
    EXPECT_TRUE(game.logHas("~Oqa(): Done. Clean exit.")) << game.report();
    EXPECT_EQ(game.programOutput().find("forced exit"), std::string::npos) << game.report();
    for (const char* name : savedAtExit) {
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(folder + name, error);
        EXPECT_TRUE(!error && size > 0) << name << ": " << error.message();
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}
