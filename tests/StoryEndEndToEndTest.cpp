// The end of the introduction's story end to end, as a player meets it, each
// game on a display of its own and driven by real X input: nobody touches
// anything while the story plays, and once it has run to its end the wave
// shows (the HUD's score panel and the chicks), not the black of the closed
// rings its last scene faded in. A LAN game of two instances in a network
// namespace of the test's own, one hosting and one joining, both screens
// looked at; and a solo game with the mission page off, whose story has no
// page of its own after the last scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameConfiguration.h"
#include "support/EndToEnd.h"
#include "support/EndToEndSteps.h"
#include "support/LoopbackNamespace.h"
#include "support/PngFile.h"
#include "support/ShotPixels.h"
#include "support/UserDataEngine.h"

namespace {

// The whole introduction takes a little over three minutes of the game's
// clock, which follows the wall clock; a loaded machine's pictures lag.
constexpr double UNTOUCHED_STORY_SECONDS = 480.0;
// The story's first scene is up this long after the game's start at most.
constexpr double FIRST_SCENE_SECONDS = 120.0;
// In-house multiplayer on Fly mission: the third of the mode boxes, whose
// column stands a quarter of the screen left of the middle.
constexpr int FLY_LAN_ROW_X = -200;
constexpr int FLY_LAN_ROW_Y = 0;

// The frame-rate limit of these pilots, as a player may set it: half the
// default. The story follows the game's clock, not its frames, and a
// software-rendered sanitized program spends most of its processor time
// drawing; over minutes of story that is most of a core a program.
constexpr int STORY_PILOT_MAX_FPS = 50;

// A pilot with a fresh profile and the configuration written by the
// program's own code: windowed, the network set up, the mission page as
// given, frames limited as above.
void seedStoryPilot(EndToEnd& game, const wchar_t* name, bool bMissionPage) {
    seedProfile(game, name, [](ProfileData&) {});
    UserDataEngine user;
    {
        auto config = std::make_unique<GameConfiguration>();
        config->maxFps = STORY_PILOT_MAX_FPS;
        config->bFullScreen = false;
        config->networkConfigured = true;
        config->bShowMissionProgress = bMissionPage;
        ASSERT_TRUE(config->save());
    }
    writeFileBytes(game.userFolder() + "QV5demo.hst", readFileBytes(user.at("QV5demo.hst")));
}

// Started, past the logo and the intro, from the main menu to Fly mission.
void startToFlyMissionScreen(EndToEnd& game) {
    ASSERT_TRUE(game.start()) << game.report();
    bool bIntroSeen = false;
    skipLogoAndIntro(game, &bIntroSeen);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(reachScreen(game, "the main menu", showsMainMenu));
    ASSERT_TRUE(clickOn(game, 0, MAIN_SAVE_THE_WORLD_Y));
    ASSERT_TRUE(reachScreen(game, "the career hub", showsCareerHub));
    ASSERT_TRUE(clickOn(game, 0, HUB_FLY_MISSION_Y));
    ASSERT_TRUE(reachScreen(game, "fly mission", showsFlyMission));
}

// From Fly mission: In-house multiplayer, Next, the game's settings, Next;
// the LAN search starts.
void startInHouseSearch(EndToEnd& game) {
    ASSERT_TRUE(clickOn(game, FLY_LAN_ROW_X, FLY_LAN_ROW_Y));
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    ASSERT_TRUE(clickOn(game, MENU_NEXT_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(game.waitForLog("Starting net manager for gametype 2, bFriendsGame=0")) << game.report();
    ASSERT_TRUE(reachScreen(game, "the game's settings", showsNetGameSettings));
    ASSERT_TRUE(clickOn(game, MENU_NEXT_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(game.waitForLog(", bDoNotMatch=0")) << game.report();
}

// Pictures while the story plays untouched, until the wave shows (its
// HUD and chicks, which the black of closed rings hides) or the time is up;
// the last one kept for review under the name.
::testing::AssertionResult waveAfterTheStory(EndToEnd& game, const char* png) {
    EndToEnd::Picture seen;
    ::testing::AssertionResult shown =
        reachScreen(game, "wave after the untouched story", showsWaveFlying, &seen, UNTOUCHED_STORY_SECONDS);
    if (seen.width > 0) {
        EXPECT_TRUE(EndToEnd::writePicturePng(seen, testOutputPath(png)));
    }
    return shown;
}

}  // namespace

TEST(LanStoryEndToEnd, BothScreensShowTheWaveAfterTheUntouchedStory) {
    LoopbackNamespace isolated;
    if (isolated.unavailable() && LoopbackNamespace::requiredByTheRun())
        FAIL() << isolated.problem() << "; OQA_REQUIRE_LAN_PORT is set";
    if (isolated.unavailable()) GTEST_SKIP() << isolated.problem();
    ASSERT_EQ(isolated.problem(), "");
    EndToEnd host;
    EndToEnd guest;
    seedStoryPilot(host, L"Host", true);
    seedStoryPilot(guest, L"Guest", true);
    if (HasFatalFailure()) return;

    // Both on Fly mission.
    startToFlyMissionScreen(host);
    if (HasFatalFailure()) return;
    startToFlyMissionScreen(guest);
    if (HasFatalFailure()) return;

    // The host's search finds nobody; after its five seconds it hosts.
    startInHouseSearch(host);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(host.waitForLog("State=3")) << host.report();

    // The guest's search finds the host and joins; the host's own client
    // follows, and the game starts with its story on both.
    startInHouseSearch(guest);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(guest.waitForLog("State=7")) << guest.report();
    ASSERT_TRUE(host.waitForLog("State=7")) << host.report();
    for (EndToEnd* game : {&guest, &host})
        EXPECT_TRUE(reachScreen(*game, "story", showsStoryScene, nullptr, FIRST_SCENE_SECONDS));

    // Nobody touches anything: after the story both show the wave.
    EXPECT_TRUE(waveAfterTheStory(host, "lan-host-after-story.png")) << "the host";
    EXPECT_TRUE(waveAfterTheStory(guest, "lan-guest-after-story.png")) << "the guest";
}

TEST(SoloStoryEndToEnd, TheWaveShowsAfterTheUntouchedStoryWithoutTheMissionPage) {
    EndToEnd game;
    seedStoryPilot(game, L"Solo", false);
    if (HasFatalFailure()) return;
    startToFlyMissionScreen(game);
    if (HasFatalFailure()) return;

    // Next, Next: a new mission from chapter 1, with the introduction.
    ASSERT_TRUE(clickOn(game, MENU_NEXT_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(game.waitForLog("Starting net manager for gametype 0, bFriendsGame=0")) << game.report();
    ASSERT_TRUE(reachScreen(game, "the solo game", showsSoloGame));
    ASSERT_TRUE(clickOn(game, MENU_NEXT_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(game.waitForLog("Sending initial client state")) << game.report();
    EXPECT_TRUE(reachScreen(game, "story", showsStoryScene, nullptr, FIRST_SCENE_SECONDS));

    // Nobody touches anything: after the story the wave.
    EXPECT_TRUE(waveAfterTheStory(game, "solo-after-story.png"));
}
