// SIGTERM ends the real program within 5 s whatever it is doing: in
// developer mode with every bit of debugLevel set, as soon as it runs its
// game loop, with a plain configuration in the first menu, and in the first
// menu with a font cache setting that once hung the first drawn text.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "support/EndToEnd.h"
#include "support/EndToEndSteps.h"

namespace {

// Seconds from SIGTERM to the program's end; the exit status in *status
// (-1 when it had not ended after 60 s).
double secondsToEnd(EndToEnd& game, int* status) {
    const auto sent = std::chrono::steady_clock::now();
    kill(game.programProcess(), SIGTERM);
    *status = game.waitForExit(60.0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
}

}  // namespace

TEST(TerminationEndToEnd, DeveloperModeWithEveryDebugBitEndsWithinFiveSeconds) {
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
    const double seconds = secondsToEnd(game, &status);
    EXPECT_LT(seconds, 5.0) << game.report();
    // Ended the usual way, or by the grace time's forced exit.
    EXPECT_TRUE(status == 0 || status == 143) << status << "\n" << game.report();
}

TEST(TerminationEndToEnd, PlainConfigurationInTheFirstMenuEndsWithinFiveSeconds) {
    EndToEnd game;
    startToFirstMenu(game);
    if (::testing::Test::HasFatalFailure()) return;
    int status = -1;
    const double seconds = secondsToEnd(game, &status);
    EXPECT_LT(seconds, 5.0) << game.report();
    EXPECT_EQ(status, 0) << game.report();
    EXPECT_TRUE(game.logHas("SIGTERM received: quitting.")) << game.report();
    EXPECT_TRUE(game.logHas("~Oqa(): Done. Clean exit.")) << game.report();
}

// A font cache time-to-live of 0 let a text of two rows take its own first
// row back for its second: the row chain looped and the first text drawn
// hung the program behind the starfield. It is taken as 1.
TEST(TerminationEndToEnd, FontCacheTimeToLiveOfZeroReachesTheFirstMenuAndEndsWithinFiveSeconds) {
    EndToEnd::Options options;
    options.extraConfig = "[FontCache]\ncacheTTLframes=0\n";
    EndToEnd game(options);
    startToFirstMenu(game);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_TRUE(game.logHas("[FontCache] cacheTTLframes=0 is outside 1 to 60; using 1.")) << game.report();
    int status = -1;
    const double seconds = secondsToEnd(game, &status);
    EXPECT_LT(seconds, 5.0) << game.report();
    EXPECT_EQ(status, 0) << game.report();
    EXPECT_TRUE(game.logHas("~Oqa(): Done. Clean exit.")) << game.report();
}
