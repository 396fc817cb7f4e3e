// The program end to end on a display of its own, driven by real X input:
// what a player sees from the start to the end of a session.
#include <gtest/gtest.h>

#include <string>

#include "support/EndToEnd.h"

// Nothing follows the loader yet: once it is done the screen stack is empty
// and the program ends by itself.
TEST(FrontEnd, RunsThroughTheLoaderAndEndsCleanly) {
    EndToEnd game;
    ASSERT_TRUE(game.start()) << game.report();
    ASSERT_TRUE(game.waitForLog("createOQA(): Entering game loop.")) << game.report();
    ASSERT_TRUE(game.waitForLog("initPostLoader(): Global initialization complete at t=")) << game.report();
    EXPECT_EQ(game.waitForExit(), 0) << game.report();
    EXPECT_TRUE(game.waitForLog("deleteOQA(): OQA shutting down...")) << game.report();
    EXPECT_TRUE(game.waitForLog("~Oqa(): Done. Clean exit.")) << game.report();
    EXPECT_FALSE(game.logHas("OpenGL error")) << game.report();
}
