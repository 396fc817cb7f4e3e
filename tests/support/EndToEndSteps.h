#pragma once
// Steps the end-to-end tests share: a profile written before the start,
// screenshots until a screen shows, the studio logo and story intro skipped
// on the way to the main menu, and the way from the career hub to the Solo
// Game screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ProfileManager.h"
#include "support/EndToEnd.h"
#include "support/ShotPixels.h"
#include "support/ScreenTable.h"
#include "support/ShotSeries.h"
#include "support/TempHome.h"
#include "support/UserDataEngine.h"

// One profile of the given name, the current one, written by the program's
// own code into the game's user folder before its start; `shape` sets what
// the player has reached.
template <class Shape>
void seedProfile(EndToEnd& game, const wchar_t* name, Shape shape) {
    UserDataEngine user;
    {
        auto profiles = std::make_unique<ProfileManager>();
        profiles->addProfile(name);
        profiles->setCurrentProfile(0);
        shape(profiles->profiles[0]);
        ASSERT_TRUE(profiles->save());
    }
    writeFileBytes(game.userFolder() + "QV5demo.pro", readFileBytes(user.at("QV5demo.pro")));
}

// Takes screenshots until the test holds for one (the screen may still be
// fading in); the last picture either way, the only one kept for review
// (and, when the test held, kept as the program's JPEG, named by the test:
// ScreenTable.h).
// Quick ones: on a loaded machine a kept picture costs a second or more,
// and a screen that shows for a few seconds must not fall between two.
// At least `attempts` pictures and at least `seconds` (ShotSeries): long
// enough for a screen that a loaded machine is slow to bring up, such as a
// story scene's first subtitle after the game's start-up.
template <class Test>
EndToEnd::Picture screenshotUntil(EndToEnd& game, std::string* path, Test test, int attempts = 40,
                                  double seconds = 45.0) {
    ShotSeries shots(game, attempts, seconds);
    bool bHeld = false;
    while (!bHeld && shots.next()) bHeld = test(shots.picture());
    *path = shots.path();
    if (path->empty()) return {};
    game.keepScreenshot(*path);
    if (bHeld) noteAcceptedPicture(game, *path, shots.picture(), test);
    return shots.picture();
}

// Screenshots until the screen shows: a failure names what was awaited, the
// last picture (where it is kept, its size and mean colour) and the report.
template <class Test>
::testing::AssertionResult reachScreen(EndToEnd& game, const char* what, Test test,
                                       EndToEnd::Picture* picture = nullptr) {
    std::string shot;
    const EndToEnd::Picture seen = screenshotUntil(game, &shot, test);
    if (picture) *picture = seen;
    if (shot.empty())
        return ::testing::AssertionFailure() << "no screenshot on the way to " << what << "\n" << game.report();
    if (!test(seen))
        return ::testing::AssertionFailure() << "no " << what << " in " << game.describePicture(shot) << "\n"
                                             << game.report();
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
    const EndToEnd::Picture logo = screenshotUntil(game, &logoShot, showsStudioLogo);
    ASSERT_FALSE(logoShot.empty()) << game.report();
    EXPECT_TRUE(showsStudioLogo(logo)) << game.describePicture(logoShot);
    EXPECT_EQ(brightShotPixels(logo, -400, 150, -250, 240), 0) << game.describePicture(logoShot);
    EXPECT_EQ(brightShotPixels(logo, 250, -240, 400, -150), 0) << game.describePicture(logoShot);

    // Space skips it; the intro's title logo comes up six seconds in.
    ASSERT_TRUE(game.pressKey("space")) << game.report();
    std::string titleShot;
    const EndToEnd::Picture title = screenshotUntil(
        game, &titleShot, [](const EndToEnd::Picture& p) { return showsIntroTitle(p) || showsMenuTitle(p); });
    ASSERT_FALSE(titleShot.empty()) << game.report();
    if (showsMenuTitle(title)) return;
    EXPECT_TRUE(showsIntroTitle(title)) << "neither the intro nor the main menu in " << game.describePicture(titleShot)
                                        << "\n" << game.report();
    *introSeen = true;

    // Space skips the intro.
    ASSERT_TRUE(game.pressKey("space")) << game.report();
}

// Started, past the logo and the intro, up to the first menu, which saves
// the user data as it shows.
inline void startToFirstMenu(EndToEnd& game) {
    ASSERT_TRUE(game.start()) << game.report();
    bool bIntroSeen = false;
    skipLogoAndIntro(game, &bIntroSeen);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(game.waitForLog("saveUserData(): Saving.")) << game.report();
}

// From the career hub: Fly mission, Next; the Solo Game screen of a local
// game.
inline void flyMissionToSoloGame(EndToEnd& game) {
    ASSERT_TRUE(clickOn(game, 0, HUB_FLY_MISSION_Y));
    ASSERT_TRUE(reachScreen(game, "fly mission", showsFlyMission));
    ASSERT_TRUE(clickOn(game, MENU_NEXT_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(game.waitForLog("Starting net manager for gametype 0, bFriendsGame=0")) << game.report();
    ASSERT_TRUE(reachScreen(game, "the solo game", showsSoloGame));
}

// The starting chapter's right arrow clicked `steps` times, then a frame
// drawn since.
inline void stepStartingChapter(EndToEnd& game, int steps) {
    for (int step = 0; step < steps; ++step) ASSERT_TRUE(clickOn(game, SOLO_CHAPTER_RIGHT_X, SOLO_CHAPTER_Y));
    ASSERT_TRUE(game.waitForFrame()) << game.report();
}
