// The program end to end on a display of its own, driven by real X input:
// what a player sees from the start to the end of a session.
#include <gtest/gtest.h>

#include <string>

#include "support/EndToEnd.h"

namespace {

// Pixels of the logical box whose test holds.
template <class Test>
int countShotPixels(const EndToEnd::Picture& picture, int left, int bottom, int right, int top, Test test) {
    int n = 0;
    for (int y = bottom; y < top; y += 2)
        for (int x = left; x < right; x += 2) n += test(picture.at(x, y)) ? 1 : 0;
    return n;
}

int brightShotPixels(const EndToEnd::Picture& picture, int left, int bottom, int right, int top) {
    return countShotPixels(picture, left, bottom, right, top, [](uint32_t c) {
        return int(c & 0xFF) + int((c >> 8) & 0xFF) + int((c >> 16) & 0xFF) > 300;
    });
}

// Orange: much more red than blue, the title's colour.
int orangeShotPixels(const EndToEnd::Picture& picture, int left, int bottom, int right, int top) {
    return countShotPixels(picture, left, bottom, right, top, [](uint32_t c) {
        const int r = int(c & 0xFF), g = int((c >> 8) & 0xFF), b = int((c >> 16) & 0xFF);
        return r > 180 && g > 60 && b < 90 && r > g;
    });
}

}  // namespace

// After the loader the studio logo shows on black; Space skips it to the
// story intro, whose title logo comes up over the stars; Space skips that
// too, and with no main menu yet the stack is empty and the program ends.
TEST(FrontEnd, StudioLogoAndStoryIntroEachSkippedWithSpaceThenACleanEnd) {
    EndToEnd game;
    ASSERT_TRUE(game.start()) << game.report();
    ASSERT_TRUE(game.waitForLog("createOQA(): Entering game loop.")) << game.report();
    ASSERT_TRUE(game.waitForLog("initPostLoader(): Global initialization complete at t=")) << game.report();

    // The studio's picture in the middle of a black screen.
    const std::string logoShot = game.screenshot();
    ASSERT_FALSE(logoShot.empty()) << game.report();
    const EndToEnd::Picture logo = EndToEnd::readPicture(logoShot);
    EXPECT_GT(brightShotPixels(logo, -150, -50, 150, 50), 100) << logoShot;
    EXPECT_EQ(brightShotPixels(logo, -400, 150, -250, 240), 0) << logoShot;
    EXPECT_EQ(brightShotPixels(logo, 250, -240, 400, -150), 0) << logoShot;

    // Space skips it; the intro's title logo comes up six seconds in.
    ASSERT_TRUE(game.pressKey("space")) << game.report();
    std::string titleShot;
    EndToEnd::Picture title;
    for (int attempt = 0; attempt < 40; ++attempt) {
        titleShot = game.screenshot();
        ASSERT_FALSE(titleShot.empty()) << game.report();
        title = EndToEnd::readPicture(titleShot);
        if (orangeShotPixels(title, -150, -60, 150, 100) > 200) break;
    }
    EXPECT_GT(orangeShotPixels(title, -150, -60, 150, 100), 200) << "no title logo in " << titleShot;

    // Space skips the intro; nothing is left on the stack.
    ASSERT_TRUE(game.pressKey("space")) << game.report();
    EXPECT_EQ(game.waitForExit(), 0) << game.report();
    EXPECT_TRUE(game.waitForLog("deleteOQA(): OQA shutting down...")) << game.report();
    EXPECT_TRUE(game.waitForLog("~Oqa(): Done. Clean exit.")) << game.report();
    EXPECT_FALSE(game.logHas("OpenGL error")) << game.report();
}
