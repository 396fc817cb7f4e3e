// The first playable path end to end, on a display of its own and driven by
// real X input: a newcomer names a pilot, starts a solo mission, clears the
// first wave with the hyper gun, quits to the hub, sees the saved game
// offered, and leaves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameConfiguration.h"
#include "app/ProfileManager.h"
#include "game/screens/StoryGalaxyZoom.h"
#include "game/screens/StoryIntroBattleship.h"
#include "game/screens/StoryIntroCharge.h"
#include "game/screens/StoryIntroDinner.h"
#include "game/screens/StoryIntroFeathers.h"
#include "support/EndToEnd.h"
#include "support/EndToEndSteps.h"
#include "support/PngFile.h"
#include "support/ScreenTable.h"
#include "support/ShotPixels.h"
#include "support/StoryWalk.h"
#include "support/TempFolder.h"
#include "support/UserDataEngine.h"

namespace {

using FirstPlayableClock = std::chrono::steady_clock;

// Limits of the long steps; generous for a sanitized build on a software
// renderer.
constexpr double WAVE_SECONDS = 300.0;
constexpr double STORY_SECONDS = 180.0;
// A story scene's last second streaks its stars: it is awaited until then.
constexpr double SCENE_STREAK_SECONDS = 1.0;
// The chapter's and the wave's titles, told by the log as they show: their
// glyphs have flown in half a second after the line and rest until two and
// a half seconds.
constexpr const char* CHAPTER_BANNER_LINE = "Title line shows \"Chapter 1\" at t=";
constexpr const char* WAVE_TITLE_LINE = "Title line shows \"Wave 1\" at t=";
constexpr ShownWindow TITLE_SHOWN{0.7, 2.4};
// The sweep: window pixels, the lattices' knots lie between x 310 and 490.
constexpr int SWEEP_LEFT = 290;
constexpr int SWEEP_RIGHT = 510;
constexpr int SWEEP_Y = 400;
constexpr int SWEEP_STEPS = 11;
constexpr double SWEEP_SECONDS = 1.1;
// The sound kept for listening: a minute around the wave.
constexpr double WAV_SECONDS = 60.0;
// Below this peak a stretch of 16-bit sound counts as silent.
constexpr int SILENCE_PEAK = 200;

// A new item's green line in the weapons panel: the hyper gun's "+1".
int newItemPixels(const EndToEnd::Picture& p) {
    return countShotPixels(p, -355, -38, -260, -22,
                           [](uint32_t c) { return shotGreen(c) > 180 && shotBlue(c) < 100 && shotRed(c) < 200; });
}

// A tooltip's white line at the bottom edge.
int tooltipPixels(const EndToEnd::Picture& p) { return whiteShotPixels(p, -120, -238, 120, -224); }

// Whether every pixel has one colour (a blank frame).
bool singleColour(const EndToEnd::Picture& p) {
    if (p.pixels.empty()) return true;
    const uint32_t first = p.pixels[0] & 0xFFFFFFu;
    for (uint32_t c : p.pixels)
        if ((c & 0xFFFFFFu) != first) return false;
    return true;
}

// The processor time of a process so far, in clock ticks (user + system).
long processorTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold blanks; the fields after it are plain.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = -1, stime = -1;
    // Fields 3 .. 15: state is 3, utime 14, stime 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::atol(field.c_str());
        if (i == 15) stime = std::atol(field.c_str());
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

double secondsSince(FirstPlayableClock::time_point start) {
    return std::chrono::duration<double>(FirstPlayableClock::now() - start).count();
}

// The program's sound file as written so far: 16-bit stereo samples.
uintmax_t soundBytes(const EndToEnd& game) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(game.audioPath(), ec);
    return ec ? 0 : size;
}

// The largest sample magnitude between two byte offsets of the sound file.
int soundPeak(const std::string& sound, uintmax_t from, uintmax_t to) {
    to = std::min<uintmax_t>(to, sound.size()) & ~uintmax_t(1);
    int peak = 0;
    for (uintmax_t i = from & ~uintmax_t(1); i + 1 < to; i += 2) {
        const int16_t s = int16_t(uint16_t(uint8_t(sound[i])) | uint16_t(uint8_t(sound[i + 1]) << 8));
        peak = std::max(peak, std::abs(int(s)));
    }
    return peak;
}

void putLittle(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

// 16-bit stereo PCM in a WAV container.
std::string wavFile(const std::string& samples, int rate) {
    std::string out = "RIFF";
    putLittle(out, uint32_t(36 + samples.size()), 4);
    out += "WAVEfmt ";
    putLittle(out, 16, 4);
    putLittle(out, 1, 2);
    putLittle(out, 2, 2);
    putLittle(out, uint32_t(rate), 4);
    putLittle(out, uint32_t(rate * 4), 4);
    putLittle(out, 4, 2);
    putLittle(out, 16, 2);
    out += "data";
    putLittle(out, uint32_t(samples.size()), 4);
    return out + samples;
}

// The mixer's rate from the log's line "\tfreq: N"; 0 when missing.
int mixerRate(const std::string& log) {
    const size_t at = log.find("freq: ");
    return at == std::string::npos ? 0 : std::atoi(log.c_str() + at + 6);
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The seconds flown with each gun in the first wave, as the program keeps
// them in the saved profile: a gift may have changed the gun.
std::string weaponSecondsText(const EndToEnd& game) {
    UserDataEngine user;
    writeFileBytes(user.at("QV5demo.pro"), readFileBytes(game.userFolder() + "QV5demo.pro"));
    writeFileBytes(user.at("QV5demo.hst"), readFileBytes(game.userFolder() + "QV5demo.hst"));
    auto profiles = std::make_unique<ProfileManager>();
    const Stats& wave = profiles->profiles[0].waveStats[0][0];
    std::string text = "seconds with each weapon type in wave 1:";
    for (int type = 0; type < Stats::NUM_WEAPON_TYPES; ++type)
        if (wave.weaponSeconds[type] != 0)
            text += " type " + std::to_string(type) + ": " + std::to_string(wave.weaponSeconds[type]);
    return text;
}

class FirstPlayable : public testing::Test {
protected:
    // One stage of the script: its picture and its stretch of sound.
    struct Stage {
        std::string shot;
        // Its copy in the output folder.
        std::string kept;
        uintmax_t soundFrom = 0;
        uintmax_t soundTo = 0;
    };

    std::unique_ptr<EndToEnd> game;
    std::vector<Stage> stages = std::vector<Stage>(13);
    int shotsKept = 0;
    // Every stage picture, in order.
    std::vector<std::string> shots;

    void SetUp() override {
        game = std::make_unique<EndToEnd>();
        // An earlier run's stage pictures would mix with this run's.
        const std::filesystem::path folder = std::filesystem::path(testOutputPath("wave.wav")).parent_path();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().filename().string().find("-stage-") != std::string::npos)
                std::filesystem::remove(entry.path(), ec);
    }

    // A click at a window pixel, as the layout tables give them.
    ::testing::AssertionResult clickWindow(int px, int py) {
        if (game->click(px - EndToEnd::WINDOW_WIDTH / 2, EndToEnd::WINDOW_HEIGHT / 2 - py))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << game->report();
    }

    // After a lost wave: the game quit if still on, the main menu reached
    // (which writes the profile), and the seconds flown with each gun told,
    // since a gift that changes the gun may be why.
    std::string gunsFlownAfterLostWave(bool bGameOver) {
        stageShot(
            9, [](const EndToEnd::Picture&) { return true; }, 1);
        if (!bGameOver) {
            if (!game->pressKey("Escape")) return game->lastError();
            if (!showsPausePanel(stageShot(9, showsPausePanel, 10))) return "no pause panel";
            if (!clickWindow(400, 240)) return "Quit game not clicked";
        }
        if (!game->waitForLog("Reset OK.")) return game->lastError();
        const size_t saves = countOf(game->log(), "saveUserData(): Saving.");
        for (int i = 0; i < 8 && countOf(game->log(), "saveUserData(): Saving.") == saves; ++i)
            if (!game->pressKey("Escape") || !game->waitForFrame()) return game->lastError();
        stageShot(
            9, [](const EndToEnd::Picture&) { return true; }, 1);
        if (countOf(game->log(), "saveUserData(): Saving.") == saves) return "no profile saved since";
        return weaponSecondsText(*game);
    }

    void beginStage(int n) { stages[size_t(n)].soundFrom = soundBytes(*game); }
    void endStage(int n) { stages[size_t(n)].soundTo = soundBytes(*game); }

    // Screenshots until the screen shows (reachScreen); its picture, or the
    // last one, becomes the stage's, copied in order to the output folder.
    template <class Test>
    ::testing::AssertionResult stageScreen(int n, const char* what, Test test, EndToEnd::Picture* picture = nullptr,
                                           double seconds = SCREEN_SECONDS) {
        std::string path;
        EndToEnd::Picture seen;
        ::testing::AssertionResult shown = reachScreen(*game, what, test, &seen, seconds, &path);
        if (!path.empty()) keepStageShot(n, path, seen);
        if (picture) *picture = seen;
        return shown;
    }

    // Takes screenshots until the test holds for one, for a picture kept for
    // review; that picture becomes the stage's. Empty on failure.
    template <class Test>
    EndToEnd::Picture stageShot(int n, Test test, int attempts = 40) {
        // At least half a second a picture, as a sanitized build takes them.
        std::string path;
        const EndToEnd::Picture picture = screenshotUntil(*game, &path, test, attempts, 0.5 * attempts);
        if (path.empty()) return {};
        keepStageShot(n, path, picture);
        return picture;
    }

    // A picture made the stage's, copied in order to the output folder.
    void keepStageShot(int n, const std::string& path, const EndToEnd::Picture& picture) {
        stages[size_t(n)].shot = path;
        shots.push_back(path);
        // Rows bottom first for the PNG writer.
        std::vector<uint32_t> rows;
        for (int y = picture.height - 1; y >= 0; --y)
            rows.insert(rows.end(), picture.pixels.begin() + ptrdiff_t(y) * picture.width,
                        picture.pixels.begin() + ptrdiff_t(y + 1) * picture.width);
        char name[48];
        std::snprintf(name, sizeof name, "%02d-stage-%02d.png", ++shotsKept, n);
        stages[size_t(n)].kept = testOutputPath(name);
        writePng(stages[size_t(n)].kept, picture.width, picture.height, rows);
    }
};

}  // namespace

TEST_F(FirstPlayable, NewPilotFliesTheFirstWaveQuitsToTheHubAndSeesTheSavedGame) {
    // The configuration record, written by the program's own code: windowed,
    // frame rate shown.
    {
        UserDataEngine user;
        {
            auto config = std::make_unique<GameConfiguration>();
            config->bShowFps = true;
            config->bFullScreen = false;
            ASSERT_TRUE(config->save());
        }
        writeFileBytes(game->userFolder() + "QV5demo.hst", readFileBytes(user.at("QV5demo.hst")));
    }

    // 1: the studio logo on black.
    ASSERT_TRUE(game->start()) << game->report();
    beginStage(1);
    ASSERT_TRUE(game->waitForLog("initPostLoader(): Global initialization complete at t=")) << game->report();
    // It shows for two seconds: F9 tapped in one go over them. The log says
    // it came up; its picture is the front end's test's to require, as a
    // starved machine may draw it in fewer frames than the taps need.
    EndToEnd::Picture logo;
    std::string logoShot;
    const bool bLogoCaught = catchShortScreen(*game, "studio logo", showsStudioLogo, LOGO_TAPS, LOGO_TAP_SECONDS,
                                              LOGO_ROUNDS, &logo, &logoShot);
    EXPECT_TRUE(game->waitForLog("Studio logo shows.")) << game->report();
    if (bLogoCaught) {
        keepStageShot(1, logoShot, logo);
        EXPECT_EQ(brightShotPixels(logo, -400, 150, -250, 230), 0) << stages[1].shot;
        EXPECT_EQ(brightShotPixels(logo, 250, -240, 400, -150), 0) << stages[1].shot;
    }
    endStage(1);

    // 2: a click skips the logo, and one skips the intro once its title is
    // up; the name entry then covers the main menu. The logo also ends by
    // itself, so on a slow machine the first click may skip the intro.
    beginStage(2);
    ASSERT_TRUE(clickWindow(400, 240));
    const EndToEnd::Picture intro =
        stageShot(2, [](const EndToEnd::Picture& p) { return showsIntroTitle(p) || showsNameEntry(p); });
    if (showsIntroTitle(intro)) {
        ASSERT_TRUE(clickWindow(400, 240));
    }
    ASSERT_TRUE(game->waitForLog("saveUserData(): Saving.")) << game->report();
    EXPECT_TRUE(stageScreen(2, "name entry", showsNameEntry));
    endStage(2);

    // 3: the name, typed; the main menu greets the pilot.
    beginStage(3);
    ASSERT_TRUE(game->typeText("Tester")) << game->report();
    ASSERT_TRUE(game->pressKey("Return")) << game->report();
    ASSERT_TRUE(game->waitForLog("Changing profile to 'Tester'...")) << game->report();
    EndToEnd::Picture menu;
    EXPECT_TRUE(stageScreen(3, "main menu", showsMainMenu, &menu));
    EXPECT_GT(brightShotPixels(menu, -100, 0, 100, 36), 10) << "no greeting in " << stages[3].shot;
    endStage(3);

    // 4: Save the World.
    beginStage(4);
    ASSERT_TRUE(clickWindow(400, 290));
    EXPECT_TRUE(stageScreen(4, "career hub", showsCareerHub));
    endStage(4);

    // 5: Fly mission.
    beginStage(5);
    ASSERT_TRUE(clickWindow(400, 140));
    EXPECT_TRUE(stageScreen(5, "fly mission", showsFlyMission));
    endStage(5);

    // 6: Next; the solo game's page.
    beginStage(6);
    ASSERT_TRUE(clickWindow(705, 440));
    ASSERT_TRUE(game->waitForLog("Starting net manager for gametype 0, bFriendsGame=0")) << game->report();
    // No saved game: no description under Continue; the pointer on it shows
    // why it is greyed.
    ASSERT_TRUE(game->movePointer(-128, 125)) << game->report();
    EndToEnd::Picture solo;
    EXPECT_TRUE(stageScreen(
        6, "solo game with the disabled hint",
        [](const EndToEnd::Picture& p) { return showsSoloGame(p) && tooltipPixels(p) > 40; }, &solo));
    EXPECT_LT(continueDescriptionPixels(solo), 10) << stages[6].shot;
    EXPECT_FALSE(showsSavedGameOffered(solo)) << stages[6].shot;
    endStage(6);

    // 7: Next starts the mission with its story. The galaxy zoom runs until
    // its first pointer is up (at 9.5 s, under the second subtitle), is shot
    // and clicked past (or left to end); its sound is the theme and the
    // pointers' pops.
    beginStage(7);
    StoryWalk walk(*game);
    ASSERT_TRUE(clickWindow(705, 440));
    // The server sends the client its state, then the game starts.
    ASSERT_TRUE(game->waitForLog("Sending initial client state")) << game->report();
    ASSERT_TRUE(game->waitForLog("State=7")) << game->report();
    const auto storyStart = FirstPlayableClock::now();
    ASSERT_TRUE(walk.begin("StoryGalaxyZoom"));
    ASSERT_TRUE(stageScreen(7, "galaxy", showsGalaxy));
    const uintmax_t zoomSoundFrom = soundBytes(*game);
    // The galaxy with the pointer above a one-line subtitle.
    EXPECT_TRUE(stageScreen(7, "galaxy zoom's first pointer", showsFirstPointer, nullptr,
                            std::max(walk.secondsLeft(StoryGalaxyZoom::LENGTH) - SCENE_STREAK_SECONDS, 1.0)));
    const uintmax_t zoomSoundTo = soundBytes(*game);
    std::printf("Galaxy zoom shot %.1f s after the game started\n", secondsSince(storyStart));
    ASSERT_TRUE(walk.pass(StoryGalaxyZoom::LENGTH, "StoryIntroDinner"));

    // The introduction's four scenes, the dinner, the battleship, the
    // feathers and the charge: each awaited while it surely still runs, as
    // the log names it, then clicked past or left to end; the mission
    // overview comes next. The long dinner is clicked past early, whatever
    // the machine's load: the click must close it and it alone.
    // Each is awaited as its own screen of the table: the broad story
    // scene's test must not pass another scene's picture.
    struct Scene {
        const char* name;
        const char* screen;
        double length;
        const char* next;
        StoryWalk::Skip skip;
    };
    const Scene scenes[] = {
        {"dinner scene", "story-dinner", StoryIntroDinner::LENGTH, "StoryIntroBattleship", StoryWalk::Skip::CLICK},
        {"battleship scene", "story-battleship", StoryIntroBattleship::LENGTH, "StoryIntroFeathers",
         StoryWalk::Skip::IF_TIME},
        {"feathers scene", "story-feathers", StoryIntroFeathers::LENGTH, "StoryIntroCharge", StoryWalk::Skip::IF_TIME},
        {"charge scene", "story-charge", StoryIntroCharge::LENGTH, nullptr, StoryWalk::Skip::IF_TIME}};
    for (const Scene& scene : scenes) {
        const double keepLeft = scene.skip == StoryWalk::Skip::CLICK ? 2 * StoryWalk::CLICK_MARGIN_SECONDS
                                                                     : SCENE_STREAK_SECONDS;
        const AwaitedScreen awaited(scene.screen);
        EXPECT_TRUE(stageScreen(7, scene.name, showsStoryScene, nullptr,
                                std::max(walk.secondsLeft(scene.length) - keepLeft, 1.0)));
        ASSERT_LT(secondsSince(storyStart), STORY_SECONDS) << "the story did not end\n" << game->report();
        ASSERT_TRUE(walk.pass(scene.length, scene.next, scene.skip));
    }

    // The mission overview, shot once its footer is up; a click ends it.
    EndToEnd::Picture overview;
    EXPECT_TRUE(stageScreen(7, "mission overview with its footer", showsOverviewFooter, &overview));
    const std::string overviewShot = stages[7].kept;
    // A new pilot: 0.00 % in the progress bar, the hyper gun new in green.
    EXPECT_GT(whiteShotPixels(overview, -30, 142, 30, 158), 10) << "no progress in " << overviewShot;
    EXPECT_GT(newItemPixels(overview), 15) << "no new weapon in " << overviewShot;
    ASSERT_TRUE(clickWindow(400, 240));
    endStage(7);

    // 8: the tips, the chapter's title, the wave's title; the ship and the HUD.
    // The log names each title as it shows; the wave's is told from the
    // chapter's by its own look too.
    beginStage(8);
    // Each shows for three seconds only: judged in pictures taken while its
    // line says it is up.
    EndToEnd::Picture banner;
    std::string bannerShot;
    EXPECT_TRUE(catchLoggedScreen(*game, CHAPTER_BANNER_LINE, "chapter banner", showsChapterBanner, TITLE_SHOWN, 0,
                                  0.0, {}, &banner, &bannerShot));
    if (!bannerShot.empty()) keepStageShot(8, bannerShot, banner);
    EndToEnd::Picture waveTitle;
    std::string waveTitleShot;
    EXPECT_TRUE(catchLoggedScreen(*game, WAVE_TITLE_LINE, "wave title", showsWaveTitle, TITLE_SHOWN, 0, 0.0, {},
                                  &waveTitle, &waveTitleShot));
    if (!waveTitleShot.empty()) keepStageShot(8, waveTitleShot, waveTitle);
    endStage(8);

    // 9: the sweep until the wave is cleared.
    beginStage(9);
    const pid_t pid = game->programProcess();
    const long ticksBefore = processorTicks(pid);
    const auto waveStart = FirstPlayableClock::now();
    ASSERT_TRUE(game->movePointer(SWEEP_LEFT - 400, 240 - SWEEP_Y)) << game->report();
    ASSERT_TRUE(game->pressButton()) << game->report();
    bool bMidWaveShot = false;
    int sweeps = 0;
    while (!game->logHas("Wave is now 1")) {
        ASSERT_GT(game->programProcess(), 0) << game->report();
        const bool bGameOver = game->logHas("Finalizing game.");
        if (bGameOver || secondsSince(waveStart) >= WAVE_SECONDS) {
            ASSERT_TRUE(game->releaseButton()) << game->report();
            const std::string guns = gunsFlownAfterLostWave(bGameOver);
            FAIL() << (bGameOver ? "the game ended" : "the time ran out") << " before the wave was cleared; " << guns
                   << "\n"
                   << game->report();
        }
        ++sweeps;
        // One half sweep at a time, left to right, then back.
        const int from = sweeps % 2 == 1 ? SWEEP_LEFT : SWEEP_RIGHT;
        const int to = SWEEP_LEFT + SWEEP_RIGHT - from;
        ASSERT_TRUE(game->glidePointer(from - 400, 240 - SWEEP_Y, to - 400, 240 - SWEEP_Y, SWEEP_STEPS, SWEEP_SECONDS))
            << game->report();
        if (!bMidWaveShot && sweeps % 3 == 0) {
            const EndToEnd::Picture mid = stageShot(
                9, [](const EndToEnd::Picture& p) { return showsHud(p) && chickShotPixels(p) > 200; }, 1);
            bMidWaveShot = showsHud(mid) && chickShotPixels(mid) > 200;
        }
    }
    const double waveSeconds = secondsSince(waveStart);
    const long ticksAfter = processorTicks(pid);
    ASSERT_TRUE(game->waitForLog("Wave is now 1")) << game->report();
    ASSERT_TRUE(game->waitForLog("Saving progress: WAVE (1)")) << game->report();
    ASSERT_TRUE(game->releaseButton()) << game->report();
    EXPECT_TRUE(bMidWaveShot) << "no chicks in the upper half of any mid-wave picture";
    std::printf("Wave cleared in %.1f s over %d half sweeps; processor use %.0f %% of one core\n", waveSeconds, sweeps,
                100.0 * double(ticksAfter - ticksBefore) / double(sysconf(_SC_CLK_TCK)) / waveSeconds);
    endStage(9);

    // 10: Escape; Quit game on the pause panel.
    beginStage(10);
    ASSERT_TRUE(game->pressKey("Escape")) << game->report();
    EXPECT_TRUE(stageScreen(10, "pause panel", showsPausePanel));
    ASSERT_TRUE(clickWindow(400, 240));
    ASSERT_TRUE(game->waitForLog("State=8")) << game->report();
    ASSERT_TRUE(game->waitForLog("Reset OK.")) << game->report();
    EXPECT_TRUE(stageScreen(10, "career hub", showsCareerHub));
    endStage(10);

    // 11: Fly mission, Next: the saved game is offered.
    beginStage(11);
    ASSERT_TRUE(clickWindow(400, 140));
    EXPECT_TRUE(stageScreen(11, "fly mission", showsFlyMission));
    ASSERT_TRUE(clickWindow(705, 440));
    ASSERT_TRUE(game->waitForLog("Starting net manager for gametype 0, bFriendsGame=0")) << game->report();
    // The saved game: Continue lit and chosen, its description under it,
    // Start new mission not chosen.
    EXPECT_TRUE(stageScreen(11, "solo game offering the saved game", showsSavedGameOffered));
    endStage(11);

    // 12: Back, Back, Quit.
    beginStage(12);
    // Back leaves the solo game's page for the hub, Back the hub for the
    // main menu.
    ASSERT_TRUE(clickWindow(95, 440));
    EXPECT_TRUE(stageScreen(12, "career hub", showsCareerHub));
    ASSERT_TRUE(clickWindow(95, 440));
    EXPECT_TRUE(stageScreen(12, "main menu", showsMainMenu));
    ASSERT_TRUE(clickWindow(95, 440));
    EXPECT_EQ(game->waitForExit(), 0) << game->report();
    EXPECT_TRUE(game->waitForLog("~Oqa(): Done. Clean exit.")) << game->report();
    endStage(12);

    // Nothing went wrong on the way, and no picture was blank.
    const std::string log = game->log();
    const std::string output = game->programOutput();
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error:"), std::string::npos) << output;
    EXPECT_EQ(log.find("OpenGL error"), std::string::npos) << log;
    EXPECT_EQ(log.find("error(): "), std::string::npos) << log;
    EXPECT_EQ(log.find("Forced exit."), std::string::npos) << log;
    for (const std::string& shot : shots) EXPECT_FALSE(singleColour(EndToEnd::readPicture(shot))) << shot;

    // Sound while the menus and the wave play; a minute around the wave kept.
    const std::string sound = readFileBytes(game->audioPath());
    for (int n : {3, 4, 5, 6, 9})
        EXPECT_GT(soundPeak(sound, stages[size_t(n)].soundFrom, stages[size_t(n)].soundTo), SILENCE_PEAK)
            << "silent at stage " << n;
    // The galaxy zoom's theme and pops.
    const int zoomPeak = soundPeak(sound, zoomSoundFrom, zoomSoundTo);
    EXPECT_GT(zoomPeak, SILENCE_PEAK) << "silent in the galaxy zoom";
    const int rate = mixerRate(log);
    ASSERT_GT(rate, 0) << log;
    const uintmax_t second = uintmax_t(rate) * 4;
    // A minute centred on the wave, within the file, whole frames.
    const uintmax_t minute = uintmax_t(WAV_SECONDS) * second;
    const uintmax_t middle = (stages[9].soundFrom + stages[9].soundTo) / 2;
    const uintmax_t waveTo = std::min<uintmax_t>(sound.size(), std::max(middle + minute / 2, minute)) & ~uintmax_t(3);
    const uintmax_t waveFrom = waveTo > minute ? waveTo - minute : 0;
    writeFileBytes(testOutputPath("wave.wav"), wavFile(sound.substr(waveFrom, waveTo - waveFrom), rate));
    std::printf("Galaxy zoom's sound: %.1f s, peak %d\n", double(zoomSoundTo - zoomSoundFrom) / double(second),
                zoomPeak);
    std::printf("Sound: %d Hz, wave.wav from %.1f s to %.1f s of the sound file\n", rate,
                double(waveFrom) / double(second), double(waveTo) / double(second));

    // The profile as the program's own reader finds it.
    UserDataEngine user;
    writeFileBytes(user.at("QV5demo.pro"), readFileBytes(game->userFolder() + "QV5demo.pro"));
    writeFileBytes(user.at("QV5demo.hst"), readFileBytes(game->userFolder() + "QV5demo.hst"));
    auto profiles = std::make_unique<ProfileManager>();
    ASSERT_EQ(profiles->countProfiles(), 1);
    EXPECT_EQ(profiles->getProfileName(0), L"Tester");
    const ProfileData& profile = profiles->profiles[0];
    EXPECT_TRUE(profile.bSavedGame[ProfileData::SAVEGAME_WAVE]);
    const Stats& wave = profile.waveStats[0][0];
    EXPECT_EQ(wave.enemiesKilled.get(), 29);
    EXPECT_GT(wave.shotsFired.get(), 0);
    EXPECT_GT(wave.shotsImpacted.get(), 0);
    EXPECT_LE(wave.shotsImpacted.get(), wave.shotsFired.get());
    EXPECT_GE(wave.foodSpawned.get() + wave.coinsSpawned.get() + wave.powerupsSpawned.get(), 1);
    std::printf("Wave 1: %d shots fired, %d hit; %d food, %d coins, %d power-ups (atoms and gifts) released\n",
                wave.shotsFired.get(), wave.shotsImpacted.get(), wave.foodSpawned.get(), wave.coinsSpawned.get(),
                wave.powerupsSpawned.get());
    std::printf("%s\n", weaponSecondsText(*game).c_str());
    // The program's own frame-rate record: one sample per second of play.
    if (wave.weaponSecondsTotal > 0)
        std::printf("Frame rate over the wave: %.1f on average (%d s); the counter in %s\n",
                    wave.frameRateSum / double(wave.weaponSecondsTotal), wave.weaponSecondsTotal,
                    stages[9].kept.c_str());
}
