// Into the cave level end to end, on a display of its own and driven by real
// X input: a pilot whose profile has reached chapter 6 steps the Solo Game's
// starting chapter up to it (one more step stays there) and starts. The
// story is clicked past, the cave level loads, and the camera moves along
// its rail: the first trigger brings crystals and a plant, the chickens
// come, and the camera waits at the end of the first section while they
// live. Escape, Quit game; Back, Quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/ProfileData.h"
#include "app/ProfileManager.h"
#include "support/EndToEnd.h"
#include "support/EndToEndSteps.h"
#include "support/ShotPixels.h"
#include "support/ShotSeries.h"
#include "support/StoryWalk.h"
#include "support/TempHome.h"
#include "support/UserDataEngine.h"

namespace {

// The profile's highest planet: chapter 6, the cave, is the last it may
// start from.
constexpr int CAVE_HIGHEST_PLANET = 5;
constexpr int CAVE_CHAPTER = 6;
// The chapter's story: the route map closes at 16 s; the arrival's ship
// dives at 54.1 s and the scene closes 5 s later.
constexpr double ROUTE_MAP_SECONDS = 16.0;
constexpr double CAVE_ARRIVAL_SECONDS = 59.1;
// Quick screenshots while the camera flies to the first trigger and on to
// the end of the first section (a section is 1150 units at 55 a second):
// at least this many and for at least as many seconds (a loaded machine
// takes about one a second).
constexpr int CAVE_TRIGGER_ATTEMPTS = 60;
constexpr int CAVE_STOP_ATTEMPTS = 90;
// Two pictures a second or more apart whose rock along the top and the
// bottom edge agree this much were taken with the camera at rest (0.9 and
// more); moving, they agree on at most 0.8 of it, and after the first
// trigger on at most 0.65. Whether it rests the log tells: a loaded
// machine's program may draw no frame for seconds.
constexpr double CAVE_STILL_SHARE = 0.85;
// The camera's rest at the end of the first section, on the program's clock.
constexpr const char* CAVE_CAMERA_WAITS_LINE = "Camera rail waits before node ";

// The red chickens anywhere in the field but the ship's column (the ship
// stays in the middle under the pointer; its red shield ring reaches 50
// units out) and the panels above and below it. One chicken, sampled every
// second pixel, is some 33; more than CAVE_CHICKEN_PIXELS is most of one.
constexpr int CAVE_CHICKEN_PIXELS = 20;
int caveChickenPixels(const EndToEnd::Picture& p) {
    const auto red = [](uint32_t c) { return shotRed(c) > 180 && shotGreen(c) < 90 && shotBlue(c) < 110; };
    return countShotPixels(p, -400, -200, -60, 200, red) + countShotPixels(p, 60, -200, 400, 200, red);
}
// Pictures after the camera's rest until one shows a chicken: the ship's
// shield ends those that fly into it, and the last may pass behind the
// ship's column.
constexpr int CAVE_STILL_ATTEMPTS = 12;

// The share of the rock bands along the top (right of the score panel) and
// the bottom edge (right of the status panel) where two pictures agree, the
// two bands' mean: a bird or a blast over one band spoils only half.
double caveStillShare(const EndToEnd::Picture& a, const EndToEnd::Picture& b) {
    const auto share = [&](int left, int bottom, int right, int top) {
        int same = 0;
        int all = 0;
        for (int y = bottom; y < top; y += 2)
            for (int x = left; x < right; x += 2) {
                const uint32_t u = a.at(x, y);
                const uint32_t v = b.at(x, y);
                const int d = std::abs(shotRed(u) - shotRed(v)) + std::abs(shotGreen(u) - shotGreen(v)) +
                              std::abs(shotBlue(u) - shotBlue(v));
                same += d <= 24 ? 1 : 0;
                ++all;
            }
        return all ? double(same) / double(all) : 0.0;
    };
    return (share(-160, 200, 400, 240) + share(-220, -238, 400, -200)) / 2.0;
}

// Dark pixels (channels summing under 60) over the whole picture, a share.
double caveDarkShare(const EndToEnd::Picture& p) {
    const int dark = countShotPixels(p, -400, -240, 400, 240,
                                     [](uint32_t c) { return shotRed(c) + shotGreen(c) + shotBlue(c) < 60; });
    return double(dark) / (400.0 * 240.0);
}
// Distinct colours, to 5 bits a channel, over the whole picture.
int caveColourCount(const EndToEnd::Picture& p) {
    std::vector<bool> seen(1 << 15);
    int n = 0;
    countShotPixels(p, -400, -240, 400, 240, [&](uint32_t c) {
        const size_t key = size_t((shotRed(c) >> 3) | ((shotGreen(c) >> 3) << 5) | ((shotBlue(c) >> 3) << 10));
        if (!seen[key]) {
            seen[key] = true;
            ++n;
        }
        return false;
    });
    return n;
}

}  // namespace

TEST(CaveLevelEndToEnd, ChapterSixFliesIntoTheCaveUntilTheCameraWaitsForTheFirstSection) {
    EndToEnd game;
    seedProfile(game, L"Spelunker", [](ProfileData& pilot) { pilot.highestPlanet = CAVE_HIGHEST_PLANET; });
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(game.start()) << game.report();
    bool bIntroSeen = false;
    skipLogoAndIntro(game, &bIntroSeen);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(reachScreen(game, "main menu", showsMainMenu));

    // Save the World, Fly mission, Next; the starting chapter stepped from 1
    // to 6 in five steps, and a sixth, which the profile's highest planet
    // holds back.
    ASSERT_TRUE(clickOn(game, 0, MAIN_SAVE_THE_WORLD_Y));
    ASSERT_TRUE(reachScreen(game, "the career hub", showsCareerHub));
    flyMissionToSoloGame(game);
    if (::testing::Test::HasFatalFailure()) return;
    stepStartingChapter(game, CAVE_CHAPTER);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_TRUE(reachScreen(game, "the solo game", showsSoloGame));

    // Next: the cave level loads as the chapter's story starts; the route
    // map, clicked past while enough of it is left, then the arrival,
    // clicked past early (the click must close it and it alone), and the
    // mission overview.
    StoryWalk walk(game);
    ASSERT_TRUE(clickOn(game, MENU_NEXT_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(game.waitForLog("Sending initial client state")) << game.report();
    ASSERT_TRUE(game.waitForLog("Level loaded in ")) << game.report();
    ASSERT_TRUE(walk.begin("StoryRouteMap"));
    ASSERT_TRUE(reachScreen(game, "the route map", showsRouteMap)) << game.report();
    ASSERT_TRUE(walk.pass(ROUTE_MAP_SECONDS, "StoryArrivalCavePlanet"));
    // The arrival's sky is the menus' sky: the log names the scene.
    ASSERT_TRUE(reachScreen(game, "the arrival at the cave planet", showsCaveArrival, nullptr,
                            std::max(walk.secondsLeft(CAVE_ARRIVAL_SECONDS) - 2 * StoryWalk::CLICK_MARGIN_SECONDS,
                                     1.0)))
        << game.report();
    ASSERT_TRUE(walk.pass(CAVE_ARRIVAL_SECONDS, nullptr, StoryWalk::Skip::CLICK));
    // No scene follows to name it in the log: the overview shows before
    // the arrival's own end, or the click did not close it.
    ASSERT_TRUE(reachScreen(game, "the mission overview", showsOverviewFooter, nullptr,
                            std::max(walk.secondsLeft(CAVE_ARRIVAL_SECONDS) - StoryWalk::END_EARLY_SECONDS, 1.0)))
        << game.report();
    ASSERT_TRUE(clickOn(game, 0, 0));
    EndToEnd::Picture before;
    ASSERT_TRUE(reachScreen(game, "the game", showsGame, &before)) << game.report();
    // Nothing of the first trigger yet.
    EXPECT_LT(caveCrystalPixels(before), 10);
    EXPECT_LT(cavePetalPixels(before), 10);

    // The first trigger: crystals and a plant come in from the right as
    // the camera moves.
    ShotSeries toTrigger(game, CAVE_TRIGGER_ATTEMPTS, CAVE_TRIGGER_ATTEMPTS);
    while (toTrigger.next() && !showsCaveFirstTrigger(toTrigger.picture())) {
    }
    const std::string triggerShot = toTrigger.path();
    ASSERT_FALSE(triggerShot.empty()) << game.report();
    const EndToEnd::Picture trigger = toTrigger.picture();
    if (toTrigger.earlier()) before = *toTrigger.earlier();
    ASSERT_TRUE(showsCaveFirstTrigger(trigger)) << "no crystals (" << caveCrystalPixels(trigger) << ") or plant ("
                                                << cavePetalPixels(trigger) << ") in "
                                                << game.describePicture(triggerShot) << "\n" << game.report();
    game.keepScreenshot(triggerShot);
    EXPECT_LT(caveStillShare(before, trigger), CAVE_STILL_SHARE)
        << "the camera stood at the first trigger: " << game.describePicture(triggerShot);

    // The camera moves on until the end of the section, where it waits for
    // the chickens; some show on the way. The log says when it came to
    // rest (a still picture cannot tell a waiting camera from a program
    // that drew no frame on a loaded machine); pictures drawn after that
    // show it standing.
    ShotSeries toStop(game, CAVE_STOP_ATTEMPTS, CAVE_STOP_ATTEMPTS);
    bool bChickensOnTheWay = false;
    while (!game.logHas(CAVE_CAMERA_WAITS_LINE) && toStop.next())
        bChickensOnTheWay = bChickensOnTheWay || caveChickenPixels(toStop.picture()) > CAVE_CHICKEN_PIXELS;
    ASSERT_TRUE(game.waitForLog(CAVE_CAMERA_WAITS_LINE, 1.0))
        << "the camera did not stop; last " << game.describePicture(toStop.path()) << "\n"
        << game.report();
    const double restedAt = EndToEnd::lineTime(game.matchedLine());
    ASSERT_GE(restedAt, 0.0) << game.matchedLine();
    EXPECT_TRUE(bChickensOnTheWay) << "no chickens while the camera moved; last "
                                   << game.describePicture(toStop.path());
    // A picture drawn after the rest, for what the log cannot tell: the
    // chickens waiting by the stop in a dark but lit cave.
    std::string stillShot;
    EndToEnd::Picture still;
    int stillTaken = 0;
    for (int attempt = 0; attempt < CAVE_STOP_ATTEMPTS && stillTaken < CAVE_STILL_ATTEMPTS; ++attempt)
        if (const std::string shot = game.screenshot(); !shot.empty() && EndToEnd::pictureTime(shot) >= restedAt) {
            stillShot = shot;
            still = EndToEnd::readPicture(shot);
            ++stillTaken;
            if (caveChickenPixels(still) > CAVE_CHICKEN_PIXELS) break;
        }
    ASSERT_FALSE(stillShot.empty()) << "no picture after " << game.matchedLine() << "\n" << game.report();
    // Not cleared: the wave goes on.
    EXPECT_FALSE(game.logHas("Wave is now")) << game.report();

    // Both pictures: a dark cave, but lit rock, crystals, plants, birds; the
    // camera has moved between them; the chickens wait by the stop.
    std::printf("First trigger %s: dark %.2f, %d colours, crystal %d, petals %d\n", triggerShot.c_str(),
                caveDarkShare(trigger), caveColourCount(trigger), caveCrystalPixels(trigger), cavePetalPixels(trigger));
    std::printf("Camera stop %s: dark %.2f, %d colours, chickens %d; rock agreeing with the trigger's %.2f\n",
                stillShot.c_str(), caveDarkShare(still), caveColourCount(still), caveChickenPixels(still),
                caveStillShare(trigger, still));
    const auto darkButLit = [&](const EndToEnd::Picture& picture, const std::string& path) {
        EXPECT_GT(caveDarkShare(picture), 0.5) << game.describePicture(path);
        EXPECT_LT(caveDarkShare(picture), 0.95) << game.describePicture(path);
        EXPECT_GT(caveColourCount(picture), 200) << game.describePicture(path);
    };
    darkButLit(trigger, triggerShot);
    darkButLit(still, stillShot);
    EXPECT_LT(caveStillShare(trigger, still), 0.6)
        << game.describePicture(triggerShot) << " then " << game.describePicture(stillShot);
    EXPECT_GT(caveChickenPixels(still), CAVE_CHICKEN_PIXELS)
        << "no chicken in " << stillTaken << " pictures after the rest; last " << game.describePicture(stillShot);

    // Escape, Quit game: the hub; Back, which saves, and Quit.
    ASSERT_TRUE(game.pressKey("Escape")) << game.report();
    ASSERT_TRUE(reachScreen(game, "the pause panel", showsPausePanel));
    ASSERT_TRUE(clickOn(game, 0, 0));
    ASSERT_TRUE(game.waitForLog("Reset OK.")) << game.report();
    ASSERT_TRUE(reachScreen(game, "the career hub", showsCareerHub));
    ASSERT_TRUE(clickOn(game, MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(game.waitForLog("saveUserData(): Saving.")) << game.report();
    ASSERT_TRUE(reachScreen(game, "main menu", showsMainMenu));
    ASSERT_TRUE(clickOn(game, MENU_BACK_X, MENU_BOTTOM_Y));
    EXPECT_EQ(game.waitForExit(), 0) << game.report();
    EXPECT_TRUE(game.waitForLog("~Oqa(): Done. Clean exit.")) << game.report();

    // The level's load time, as logged.
    const std::string log = game.log();
    const std::regex loadedLine("[SC ]+local_loadPlanetScenery \\|   Level loaded in [0-9]+\\.[0-9] msec\\.");
    int loads = 0;
    for (auto line = std::sregex_iterator(log.begin(), log.end(), loadedLine); line != std::sregex_iterator(); ++line) {
        std::printf("%s\n", line->str().c_str());
        ++loads;
    }
    // The server and the client each load it once.
    EXPECT_EQ(loads, 2) << log;
    EXPECT_EQ(log.find(" not loaded: "), std::string::npos) << log;
    EXPECT_EQ(log.find("OpenGL error"), std::string::npos) << log;
    EXPECT_EQ(log.find("error(): "), std::string::npos) << log;
    const std::string output = game.programOutput();
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error:"), std::string::npos) << output;

    // The chapter chosen, as the program's own reader finds the profile.
    UserDataEngine user;
    writeFileBytes(user.at("QV5demo.pro"), readFileBytes(game.userFolder() + "QV5demo.pro"));
    auto profiles = std::make_unique<ProfileManager>();
    EXPECT_EQ(profiles->profiles[profiles->currentProfile].startingChapter, CAVE_CHAPTER);
}
