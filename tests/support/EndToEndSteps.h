#pragma once
// Steps the end-to-end tests share: screenshots until a screen shows, and
// the studio logo and story intro skipped on the way to the main menu.
#include <gtest/gtest.h>

#include <string>

#include "support/EndToEnd.h"
#include "support/ShotPixels.h"

// Takes screenshots until the test holds for one (the screen may still be
// fading in); the last picture either way, the only one kept for review.
// Quick ones: on a loaded machine a kept picture costs a second or more,
// and a screen that shows for a few seconds must not fall between two.
template <class Test>
EndToEnd::Picture screenshotUntil(EndToEnd& game, std::string* path, Test test) {
    EndToEnd::Picture picture;
    for (int attempt = 0; attempt < 40; ++attempt) {
        *path = game.quickScreenshot();
        if (path->empty()) return picture;
        picture = EndToEnd::readPicture(*path);
        if (test(picture)) break;
    }
    game.keepScreenshot(*path);
    return picture;
}

// Screenshots until the screen shows: a failure names what was awaited and
// the last picture, or gives the report when no picture came.
template <class Test>
::testing::AssertionResult reachScreen(EndToEnd& game, const char* what, Test test,
                                       EndToEnd::Picture* picture = nullptr) {
    std::string shot;
    const EndToEnd::Picture seen = screenshotUntil(game, &shot, test);
    if (picture) *picture = seen;
    if (shot.empty())
        return ::testing::AssertionFailure() << "no screenshot on the way to " << what << "\n" << game.report();
    if (!test(seen)) return ::testing::AssertionFailure() << "no " << what << " in " << shot;
    return ::testing::AssertionSuccess();
}

// A click at a logical point; a failure gives the report.
inline ::testing::AssertionResult clickOn(EndToEnd& game, int x, int y) {
    if (game.click(x, y)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << game.report();
}

// The studio logo, Space; the story intro, Space. The logo ends by itself
// after 3.5 s, so on a slow machine the first Space may come after it and
// skip the intro instead: *introSeen then stays false and the main menu is
// next all the same. bStartUpWaited: the test has already waited past the
// start-up's last line (a screen over the logo came first).
inline void skipLogoAndIntro(EndToEnd& game, bool* introSeen, bool bStartUpWaited = false) {
    *introSeen = false;
    if (!bStartUpWaited) {
        ASSERT_TRUE(game.waitForLog("initPostLoader(): Global initialization complete at t=")) << game.report();
    }

    // The studio's picture in the middle of a black screen, once it has
    // faded in.
    std::string logoShot;
    const EndToEnd::Picture logo = screenshotUntil(
        game, &logoShot, [](const EndToEnd::Picture& p) { return brightShotPixels(p, -150, -50, 150, 50) > 100; });
    ASSERT_FALSE(logoShot.empty()) << game.report();
    EXPECT_GT(brightShotPixels(logo, -150, -50, 150, 50), 100) << logoShot;
    EXPECT_EQ(brightShotPixels(logo, -400, 150, -250, 240), 0) << logoShot;
    EXPECT_EQ(brightShotPixels(logo, 250, -240, 400, -150), 0) << logoShot;

    // Space skips it; the intro's title logo comes up six seconds in.
    ASSERT_TRUE(game.pressKey("space")) << game.report();
    std::string titleShot;
    const EndToEnd::Picture title = screenshotUntil(
        game, &titleShot, [](const EndToEnd::Picture& p) { return showsIntroTitle(p) || showsMenuTitle(p); });
    ASSERT_FALSE(titleShot.empty()) << game.report();
    if (showsMenuTitle(title)) return;
    EXPECT_TRUE(showsIntroTitle(title)) << "neither the intro nor the main menu in " << titleShot;
    *introSeen = true;

    // Space skips the intro.
    ASSERT_TRUE(game.pressKey("space")) << game.report();
}
