// The career screens end to end on a display of its own, driven by real X
// input, for a player whose profile the program's own code wrote before the
// start (40 keys, four Hard-Boiled Certificates at Veteran, some
// statistics, planet 11 reached), with the network set up, the web host at a loopback server
// of the test and the crash log and screenshot of an earlier run: Error
// Reporting first, sent; the Hall of Fame, its scores sent and reset; Save
// the World, the medals' Veteran page, the statistics, the unlockables (a
// purchase), the ship customisation (an outer exhaust colour); a new
// mission from chapter 12, whose story shows the device, the fan at work,
// the finale and the rematch (each shot and clicked past, their music and
// fan heard) before the game starts, left by Quit game; the career sent,
// then Quit. The saved profile holds what was bought and
// chosen, the saved table is the reset one, the crash files are gone and
// the server holds the three uploads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/GameConfiguration.h"
#include "app/Global.h"
#include "app/ProfileManager.h"
#include "game/screens/StoryDeviceAssembled.h"
#include "game/screens/StoryDeviceWorking.h"
#include "game/screens/StoryFinale.h"
#include "game/screens/StoryRematch.h"
#include "support/ClosingSceneShots.h"
#include "support/DiskAudioFile.h"
#include "support/EndToEnd.h"
#include "support/EndToEndSteps.h"
#include "support/LoopbackHttpServer.h"
#include "support/PngFile.h"
#include "support/ShotPixels.h"
#include "support/StoryWalk.h"
#include "support/TempFolder.h"
#include "support/UserDataEngine.h"

namespace {

// Where the screens' items stand (logical units).
constexpr int HUB_CUSTOMIZE_Y = 0;
constexpr int HUB_UNLOCKABLES_Y = -50;
constexpr int HUB_MEDALS_Y = -100;
constexpr int HUB_STATISTICS_Y = -150;
constexpr int UNLOCK_Y = -80;
constexpr int ENGINE_OUTER_X = -305;
constexpr int ENGINE_OUTER_Y = 75;
constexpr uint32_t CHOSEN_EXHAUST = 0xffff0000u;
constexpr int MAIN_HALL_OF_FAME_Y = -100;
constexpr int YES_X = -85;
constexpr int YES_Y = -42;
constexpr int HUB_UPLOAD_Y = -200;
constexpr int CRASH_LOG_SIZE = 1234;
constexpr int CRASH_SCREENSHOT_SIZE = 56789;
constexpr int HIGHEST_PLANET = 11;
// Below this peak a stretch of 16-bit sound counts as silent.
constexpr int STORY_SILENCE_PEAK = 200;
// A short screen's pictures: four F9 taps a quarter of a second down and up
// in one go, round after round.
constexpr int SHORT_TAPS = 4;
constexpr double SHORT_TAP_SECONDS = 0.25;
constexpr int SHORT_ROUNDS = 40;

// The body of a request's form part, by the part's name; "" when absent.
std::string formPart(const std::string& request, const std::string& name) {
    const std::string head = "name=\"" + name + "\"";
    const size_t at = request.find(head);
    if (at == std::string::npos) return "";
    const size_t start = request.find("\r\n\r\n", at);
    const size_t end = request.find("\r\n--", start + 4);
    if (start == std::string::npos || end == std::string::npos) return "";
    return request.substr(start + 4, end - start - 4);
}
// The request for the path, or "".
std::string requestFor(LoopbackHttpServer& server, const std::string& path) {
    for (const std::string& request : server.requests())
        if (request.rfind("POST " + path + " ", 0) == 0) return request;
    return "";
}

// The largest sample magnitude of the program's sound between two byte offsets.
int storySoundPeak(const EndToEnd& game, uintmax_t from, uintmax_t to) {
    int peak = 0;
    if (to <= from) return 0;
    for (short v : readDiskSamples(game.audioPath(), size_t(to - from), from)) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

class CareerEndToEnd : public testing::Test {
protected:
    LoopbackHttpServer server{"HTTP/1.0 200 OK\r\n\r\nThank you\r\nEntry 5\r\n"};
    std::unique_ptr<EndToEnd> game;

    // The network set up and a table with one played entry, written by the
    // program's own code, and the crash files of an earlier run.
    void seedUploads() {
        UserDataEngine user;
        {
            auto config = std::make_unique<GameConfiguration>();
            config->bFullScreen = false;
            config->networkConfigured = true;
            strcpy(config->highScores[0].name, "Ace");
            config->highScores[0].score = 123456;
            ASSERT_TRUE(config->save());
        }
        writeFileBytes(game->userFolder() + "QV5demo.hst", readFileBytes(user.at("QV5demo.hst")));
        writeFileBytes(game->userFolder() + "crash.QV5demo.log", std::string(CRASH_LOG_SIZE, 'L'));
        writeFileBytes(game->userFolder() + "crash.QV5demo.jpg", std::string(CRASH_SCREENSHOT_SIZE, 'J'));
    }
    bool crashFilesGone() const {
        return !std::filesystem::exists(game->userFolder() + "crash.QV5demo.log") &&
               !std::filesystem::exists(game->userFolder() + "crash.QV5demo.jpg");
    }
    // Next on an upload page, the host's lines, Finish.
    ::testing::AssertionResult uploadAndFinish(const char* png) {
        if (!game->click(MENU_NEXT_X, MENU_BOTTOM_Y) || !game->waitForLog("addMessage(): > Connected.") ||
            !game->waitForLog("addMessage(): > Entry 5") || !game->waitForLog("addMessage(): > Done."))
            return ::testing::AssertionFailure() << game->report();
        if (png) {
            ::testing::AssertionResult reached = keep("the host's lines", showsUploadPage, png);
            if (!reached) return reached;
        }
        return clickAt(MENU_NEXT_X, MENU_BOTTOM_Y);
    }

    // A profile "Ace" written by the program's own code into the game's
    // user folder.
    void seedProfile() {
        ::seedProfile(*game, L"Ace", [](ProfileData& ace) {
            ace.counters[ProfileData::KEYS_COUNTER].set(40);
            ace.counters[19].set(4);
            ace.career.score.set(234567890);
            ace.career.scoreBillions.set(1);
            ace.career.playTime = 100000.9;
            ace.career.shotsFired.set(9);
            ace.career.shotsImpacted.set(7);
            ace.highestPlanet = HIGHEST_PLANET;
        });
    }

    template <class Test>
    ::testing::AssertionResult reach(const char* what, Test test, EndToEnd::Picture* picture = nullptr) {
        return reachScreen(*game, what, test, picture);
    }
    ::testing::AssertionResult clickAt(int x, int y) { return clickOn(*game, x, y); }
    // The screen reached, kept for review under the name. A screen that
    // shows for `shortSeconds` at most (a subtitle that shows once) is
    // caught in F9 taps sent in one go for as long.
    ::testing::AssertionResult keep(const char* what, bool (*test)(const EndToEnd::Picture&), const char* png,
                                    double shortSeconds = 0.0) {
        EndToEnd::Picture seen;
        ::testing::AssertionResult reached =
            shortSeconds > 0.0 ? catchShortScreen(*game, what, test, SHORT_TAPS, SHORT_TAP_SECONDS, SHORT_ROUNDS,
                                                  &seen, nullptr, shortSeconds)
                               : reach(what, test, &seen);
        // Kept either way: a miss shows what was there instead.
        if (seen.width > 0) {
            EXPECT_TRUE(EndToEnd::writePicturePng(seen, testOutputPath(png)));
        }
        return reached;
    }
};

}  // namespace

TEST_F(CareerEndToEnd, MedalsStatisticsAPurchaseAndAPaintChoiceSavedWithTheProfile) {
    EndToEnd::Options options;
    options.extraConfig = "[Oqa]\nwebHost=" + server.hostPort() + "\n";
    options.environment.emplace_back("http_proxy", "");
    game = std::make_unique<EndToEnd>(options);
    seedProfile();
    seedUploads();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game->start()) << game->report();

    // Error Reporting before the studio logo: Next, the host's lines,
    // Finish; the crash files go. The logo shows for two seconds or so
    // from Finish on, so its pictures come first.
    ASSERT_TRUE(game->waitForLog("initPostLoader(): Global initialization complete at t=")) << game->report();
    ASSERT_TRUE(keep("Error Reporting", showsUploadPage, "error-report.png"));
    EXPECT_TRUE(game->logHas("addMessage(): > crash.QV5demo.log, crash.QV5demo.jpg")) << game->report();
    ASSERT_TRUE(uploadAndFinish("error-report-sent.png"));
    bool bIntroSeen = false;
    skipLogoAndIntro(*game, &bIntroSeen, true);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 20 && !crashFilesGone(); ++i) ASSERT_TRUE(game->waitForFrame()) << game->report();
    EXPECT_TRUE(crashFilesGone());
    ASSERT_TRUE(reach("main menu", showsMainMenu));

    // The Hall of Fame; More options...: the scores sent, then reset after
    // "Are you sure?"; OK, OK.
    ASSERT_TRUE(clickAt(0, MAIN_HALL_OF_FAME_Y));
    ASSERT_TRUE(keep("the Hall of Fame", showsHallOfFame, "hall-of-fame.png"));
    ASSERT_TRUE(clickAt(MORE_OPTIONS_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("the Hall of Fame's options", showsHallOfFameOptions));
    ASSERT_TRUE(clickAt(0, UPLOAD_SCORES_Y));
    ASSERT_TRUE(reach("the score upload", showsUploadPage));
    ASSERT_TRUE(uploadAndFinish(nullptr));
    ASSERT_TRUE(reach("the Hall of Fame's options", showsHallOfFameOptions));
    ASSERT_TRUE(clickAt(0, RESET_SCORES_Y));
    ASSERT_TRUE(game->waitForFrame()) << game->report();
    ASSERT_TRUE(clickAt(YES_X, YES_Y));
    ASSERT_TRUE(reach("the Hall of Fame's options", showsHallOfFameOptions));
    ASSERT_TRUE(clickAt(0, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("the Hall of Fame", showsHallOfFame));
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("main menu", showsMainMenu));

    // Save the World; the medals' overview, then the Veteran page.
    ASSERT_TRUE(clickAt(0, MAIN_SAVE_THE_WORLD_Y));
    ASSERT_TRUE(reach("the career hub", showsCareerHub));
    ASSERT_TRUE(clickAt(0, HUB_MEDALS_Y));
    ASSERT_TRUE(reach("the medals' overview", showsMedalsOverview));
    ASSERT_TRUE(clickAt(0, DIFFICULTY_Y));
    ASSERT_TRUE(keep("the Veteran page", showsMedalsPage, "medals-veteran.png"));
    // Back flies out to the overview; Back again to the hub.
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("the medals' overview", showsMedalsOverview));
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("the career hub", showsCareerHub));

    // Statistics.
    ASSERT_TRUE(clickAt(0, HUB_STATISTICS_Y));
    ASSERT_TRUE(keep("the statistics", showsStatistics, "statistics.png"));
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("the career hub", showsCareerHub));

    // Unlockables: panel 1 slides into the middle; its Unlock buys it.
    ASSERT_TRUE(clickAt(0, HUB_UNLOCKABLES_Y));
    ASSERT_TRUE(reach("the unlockables", showsUnlockables));
    ASSERT_TRUE(clickAt(0, UNLOCK_Y));
    ASSERT_TRUE(game->waitForFrame()) << game->report();
    ASSERT_TRUE(keep("the unlockables", showsUnlockables, "unlockables-bought.png"));
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("the career hub", showsCareerHub));

    // Customisation: Engine (outer), its red swatch.
    ASSERT_TRUE(clickAt(0, HUB_CUSTOMIZE_Y));
    ASSERT_TRUE(reach("the customisation", showsCustomization));
    ASSERT_TRUE(clickAt(ENGINE_OUTER_X, ENGINE_OUTER_Y));
    ASSERT_TRUE(reach("the outer exhaust's hues", showsExhaustHues));
    ASSERT_TRUE(clickAt(FIRST_SWATCH_X, FIRST_SWATCH_Y));
    ASSERT_TRUE(game->waitForFrame()) << game->report();
    ASSERT_TRUE(keep("the customisation", showsCustomization, "customization-exhaust.png"));
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("the career hub", showsCareerHub));

    // Upload career: sent.
    ASSERT_TRUE(clickAt(0, HUB_UPLOAD_Y));
    ASSERT_TRUE(reach("the career upload", showsUploadPage));
    ASSERT_TRUE(uploadAndFinish("career-sent.png"));
    ASSERT_TRUE(reach("the career hub", showsCareerHub));

    // Fly mission, Next: a new mission from chapter 12 (eleven steps up).
    flyMissionToSoloGame(*game);
    if (HasFatalFailure()) return;
    stepStartingChapter(*game, HIGHEST_PLANET);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(keep("the solo game at chapter 12", showsSoloGame, "solo-chapter-12.png"));
    StoryWalk walk(*game);
    ASSERT_TRUE(clickAt(MENU_NEXT_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(game->waitForLog("Sending initial client state")) << game->report();

    // Story 12: each scene shot once a subtitle of it is up, then clicked
    // past while enough of it is left, else left to end (the long finale is
    // clicked past early whatever the load: the click must close it and it
    // alone); the sound from each scene's picture to the next one's is that
    // scene's.
    // The fan at work and the rematch show one subtitle each, for four and
    // five seconds: they are caught in taps while they run.
    struct Scene {
        const char* name;
        const char* logName;
        double length;
        bool (*shows)(const EndToEnd::Picture&);
        const char* png;
        bool bOneSubtitle;
        StoryWalk::Skip skip;
    };
    const Scene scenes[] = {
        {"the device", "StoryDeviceAssembled", StoryDeviceAssembled::LENGTH, showsDevice, "story-device.png", false,
         StoryWalk::Skip::IF_TIME},
        {"the fan at work", "StoryDeviceWorking", StoryDeviceWorking::LENGTH, showsFanAtWork, "story-fan-at-work.png",
         true, StoryWalk::Skip::IF_TIME},
        {"the finale", "StoryFinale", StoryFinale::LENGTH, showsFinale, "story-finale.png", false,
         StoryWalk::Skip::CLICK},
        {"the rematch", "StoryRematch", StoryRematch::LENGTH, showsRematch, "story-rematch.png", true,
         StoryWalk::Skip::IF_TIME}};
    std::vector<int> peaks;
    uintmax_t soundFrom = diskFileSize(game->audioPath());
    ASSERT_TRUE(walk.begin(scenes[0].logName));
    for (size_t i = 0; i < std::size(scenes); ++i) {
        const Scene& scene = scenes[i];
        ASSERT_TRUE(keep(scene.name, scene.shows, scene.png,
                         scene.bOneSubtitle ? std::max(walk.secondsLeft(scene.length), 1.0) : 0.0));
        const uintmax_t soundTo = diskFileSize(game->audioPath());
        ASSERT_TRUE(
            walk.pass(scene.length, i + 1 < std::size(scenes) ? scenes[i + 1].logName : nullptr, scene.skip));
        peaks.push_back(storySoundPeak(*game, soundFrom, soundTo));
        soundFrom = soundTo;
    }
    // "musicTheme", "fanLoop" (the theme fades from 19.1 s only, so it plays
    // on under the fan), "musicWin" and "musicVillain".
    for (size_t i = 0; i < peaks.size(); ++i) EXPECT_GT(peaks[i], STORY_SILENCE_PEAK) << scenes[i].name;

    // The mission overview, clicked past once its footer is up; the game;
    // Escape, Quit game: the hub.
    ASSERT_TRUE(reach("the mission overview", showsOverviewFooter));
    ASSERT_TRUE(clickAt(0, 0));
    ASSERT_TRUE(reach("the game", showsGame));
    ASSERT_TRUE(game->pressKey("Escape")) << game->report();
    ASSERT_TRUE(reach("the pause panel", showsPausePanel));
    ASSERT_TRUE(clickAt(0, 0));
    ASSERT_TRUE(game->waitForLog("Reset OK.")) << game->report();
    ASSERT_TRUE(reach("the career hub", showsCareerHub));

    // Back to the main menu, which saves; Quit.
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(game->waitForLog("saveUserData(): Saving.")) << game->report();
    ASSERT_TRUE(reach("main menu", showsMainMenu));
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    EXPECT_EQ(game->waitForExit(), 0) << game->report();
    EXPECT_TRUE(game->waitForLog("~Oqa(): Done. Clean exit.")) << game->report();

    // The saved profile, as the program's own reader finds it.
    {
        UserDataEngine user;
        writeFileBytes(user.at("QV5demo.pro"), readFileBytes(game->userFolder() + "QV5demo.pro"));
        auto profiles = std::make_unique<ProfileManager>();
        const ProfileData& ace = profiles->profiles[profiles->currentProfile];
        EXPECT_EQ(ace.getName(), L"Ace");
        EXPECT_EQ(ace.counters[ProfileData::KEYS_COUNTER].get(), 30);
        EXPECT_TRUE(ace.unlockableObtained[1]);
        EXPECT_EQ(ace.unlockableOn[1], 1);
        for (int i = 0; i < NUM_UNLOCKABLES; ++i) {
            if (i == 1) continue;
            EXPECT_FALSE(ace.unlockableObtained[i]) << i;
        }
        EXPECT_EQ(ace.paintJob.exhaustColor1, CHOSEN_EXHAUST);
        EXPECT_EQ(ace.counters[19].get(), 4);
    }
    // The saved table, reset.
    {
        UserDataEngine user;
        writeFileBytes(user.at("QV5demo.hst"), readFileBytes(game->userFolder() + "QV5demo.hst"));
        auto config = std::make_unique<GameConfiguration>();
        EXPECT_TRUE(config->networkConfigured);
        for (int i = 0; i < GameConfiguration::NUM_HIGHSCORES; ++i) {
            EXPECT_EQ(config->highScores[i].score, 100000 - 10000 * i) << i;
            EXPECT_EQ(config->highScores[i].waves, 10 - i) << i;
            EXPECT_STREQ(config->highScores[i].name, "") << i;
        }
    }
    // The three uploads: the crash files, the table, the career.
    const std::string crash = requestFor(server, "/qv5/crashreport.php");
    EXPECT_EQ(formPart(crash, "crashLog\"; filename=\"crash.QV5demo.log"), std::string(CRASH_LOG_SIZE, 'L'));
    EXPECT_EQ(formPart(crash, "crashScreenshot\"; filename=\"crash.QV5demo.jpg"),
              std::string(CRASH_SCREENSHOT_SIZE, 'J'));
    EXPECT_LT(crash.find("name=\"crashLog\""), crash.find("name=\"crashScreenshot\""));
    const std::string scores = requestFor(server, "/qv5/highscoreupload.php");
    const std::string table = formPart(scores, "HSTfile\"; filename=\"QV5demo.hst");
    ASSERT_EQ(table.size(), 3072u);
    EXPECT_EQ(table.substr(104 + 16, 4), std::string("Ace\0", 4));
    const std::string career = requestFor(server, "/qv5/careerupload.php");
    const std::string record = formPart(career, "PROfile\"; filename=\"QV5demo.pro");
    ASSERT_EQ(record.size(), 616u);
    EXPECT_EQ(record.substr(104, 4), std::string("Ace\0", 4));
    EXPECT_EQ(record.substr(364, 8), std::string("\xD2\x38\xFB\x0D\x01\0\0\0", 8));
    EXPECT_FALSE(formPart(career, "PROdiskfile\"; filename=\"QV5demo.pro").empty());
    EXPECT_EQ(server.requests().size(), 3u);

    const std::string output = game->programOutput();
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error:"), std::string::npos) << output;
    EXPECT_FALSE(game->logHas("OpenGL error")) << game->report();
}
