#pragma once
// Steps the end-to-end tests share: a profile written before the start,
// screenshots until a screen shows, the studio logo and story intro skipped
// on the way to the main menu, and the way from the career hub to the Solo
// Game screen.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/ProfileManager.h"
#include "support/EndToEnd.h"
#include "support/PngFile.h"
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

// How long a screen is awaited by default: at least so many pictures and
// at least so long.
constexpr int SCREEN_ATTEMPTS = 40;
constexpr double SCREEN_SECONDS = 45.0;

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
EndToEnd::Picture screenshotUntil(EndToEnd& game, std::string* path, Test test, int attempts = SCREEN_ATTEMPTS,
                                  double seconds = SCREEN_SECONDS) {
    ShotSeries shots(game, attempts, seconds);
    bool bHeld = false;
    while (!bHeld && shots.next()) bHeld = test(shots.picture());
    *path = shots.path();
    if (path->empty()) return {};
    game.keepScreenshot(*path);
    if (bHeld) noteAcceptedPicture(game, *path, shots.picture(), test);
    return shots.picture();
}

// The verdict on the last picture of a wait for a screen: the picture and
// its path handed back when asked for; a failure names what was awaited,
// the picture (where it is kept, its size and mean colour) and the report.
template <class Test>
::testing::AssertionResult screenVerdict(EndToEnd& game, const char* what, Test test, const EndToEnd::Picture& seen,
                                         const std::string& shot, EndToEnd::Picture* picture, std::string* path) {
    if (picture) *picture = seen;
    if (path) *path = shot;
    if (shot.empty())
        return ::testing::AssertionFailure() << "no screenshot on the way to " << what << "\n" << game.report();
    if (!test(seen))
        return ::testing::AssertionFailure() << "no " << what << " in " << game.describePicture(shot) << "\n"
                                             << game.report();
    return ::testing::AssertionSuccess();
}

// Screenshots until the screen shows or the time is up, the one way a scene
// is judged: a failure names what was awaited, the last picture (where it is
// kept, its size and mean colour) and the report. `seconds` shortens the
// wait for a scene that gives way to another by itself; then the pictures
// are counted in time alone. *path, when asked for, is the last picture's.
template <class Test>
::testing::AssertionResult reachScreen(EndToEnd& game, const char* what, Test test,
                                       EndToEnd::Picture* picture = nullptr, double seconds = SCREEN_SECONDS,
                                       std::string* path = nullptr) {
    std::string shot;
    const int attempts = seconds < SCREEN_SECONDS ? 1 : SCREEN_ATTEMPTS;
    const EndToEnd::Picture seen = screenshotUntil(game, &shot, test, attempts, seconds);
    return screenVerdict(game, what, test, seen, shot, picture, path);
}

// A screen too short for reachScreen on a loaded machine, judged in the
// pictures of F9 tapped in one go (EndToEnd::tapPictures), `taps` at a time
// for at most `rounds` rounds (and, when `seconds` is given, no round begun
// after that many seconds), until one shows it: the first that does, or the
// last, is kept for review; a failure names it and gives the report.
template <class Test>
::testing::AssertionResult catchShortScreen(EndToEnd& game, const char* what, Test test, int taps, double gapSeconds,
                                            int rounds, EndToEnd::Picture* picture = nullptr,
                                            std::string* path = nullptr, double seconds = 0.0) {
    const auto start = std::chrono::steady_clock::now();
    auto timeLeft = [&] {
        return seconds <= 0.0 ||
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds;
    };
    std::string shot;
    EndToEnd::Picture seen;
    for (int round = 0; round < rounds && !test(seen) && (round == 0 || timeLeft()); ++round) {
        for (const std::string& tapped : game.tapPictures(taps, gapSeconds)) {
            shot = tapped;
            seen = EndToEnd::readPicture(shot);
            if (test(seen)) break;
        }
    }
    game.keepScreenshot(shot);
    if (!shot.empty() && test(seen)) noteAcceptedPicture(game, shot, seen, test);
    return screenVerdict(game, what, test, seen, shot, picture, path);
}

// When a screen that the log names as it shows looks as its test wants, in
// seconds of the engine's time after its line: from `from` on it surely
// does, until `until` (a fade-in, a title's glyphs flying in, a fade-out
// or the screen's end lie outside).
struct ShownWindow {
    double from;
    double until;
};

// What a short screen's line alone, with no picture taken while it said
// the screen was up, stands for: a pass with a note (a screen whose whole
// showing a starved program may draw in fewer frames than the pictures
// need), a pass with no note for a caller that shows the screen again,
// or a failure (a screen whose window is wider than the pictures' spacing).
enum class LineAlone { NOTED, RETRIED, FAILS };

// The note of a screen passed on its line alone, in the run's summary
// too: a file per screen in the test's output folder, which the test
// script counts.
inline void noteShortScreen(const char* what, const std::string& line) {
    std::printf("[ SHORT SCREEN ] no picture was taken while %s showed; the log says it did: %s\n", what,
                line.c_str());
    std::string name = what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    if (FILE* note = std::fopen(testOutputPath("short-screen-" + name + ".txt").c_str(), "w")) {
        std::fprintf(note, "%s: %s\n", what, line.c_str());
        std::fclose(note);
    }
}

// A short screen told by the log ("Screen ContextSpeedTest shows at t=...",
// "Title line shows \"Wave 1\" at t=..."): its line awaited, then pictures
// asked for while the line says it is up, judged by the time in their names
// (F9 tapped `taps` times at a time, or quick screenshots for 0 taps),
// until one shows it or a picture comes after the window; `taken` are
// pictures taken already, as around the click that opened it. The first
// picture that shows it is kept (and judged against the screen table). A
// failure: the line never came, or a picture taken inside the window did
// not show the screen. A loaded machine may take no picture inside the
// window at all: then `lineAlone` says what the line stands for, and *path
// is left empty.
template <class Test>
::testing::AssertionResult catchLoggedScreen(EndToEnd& game, const char* line, const char* what, Test test,
                                             ShownWindow window, int taps = 0, double gapSeconds = 0.0,
                                             const std::vector<std::string>& taken = {},
                                             EndToEnd::Picture* picture = nullptr, std::string* path = nullptr,
                                             LineAlone lineAlone = LineAlone::NOTED) {
    if (path) path->clear();
    if (!game.waitForLog(line))
        return ::testing::AssertionFailure() << "no line \"" << line << "\" for " << what << "\n" << game.report();
    const double shownAt = EndToEnd::lineTime(game.matchedLine());
    if (shownAt < 0.0)
        return ::testing::AssertionFailure() << "no time in the line \"" << game.matchedLine() << "\"\n"
                                             << game.report();
    std::string missed;
    EndToEnd::Picture missedPicture;
    bool bPast = false;
    bool bShown = false;
    // Judges one picture; true once the series is over.
    auto judge = [&](const std::string& shot) {
        const double at = EndToEnd::pictureTime(shot) - shownAt;
        if (at < 0.0) return false;
        if (at > window.until) return bPast = true;
        const EndToEnd::Picture seen = EndToEnd::readPicture(shot);
        if (test(seen)) {
            game.keepScreenshot(shot);
            noteAcceptedPicture(game, shot, seen, test);
            if (picture) *picture = seen;
            if (path) *path = shot;
            return bShown = true;
        }
        if (at >= window.from) {
            missed = shot;
            missedPicture = seen;
        }
        return false;
    };
    for (const std::string& shot : taken)
        if (judge(shot)) break;
    // Until a picture shows it or comes after the window; each round's
    // pictures prove the program still draws, so the engine's time moves.
    const auto start = std::chrono::steady_clock::now();
    while (!bShown && !bPast) {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(EndToEnd::WAIT_SECONDS))
            return ::testing::AssertionFailure() << "the pictures' times never passed " << what << "'s\n"
                                                 << game.report();
        std::vector<std::string> shots;
        if (taps > 0)
            shots = game.tapPictures(taps, gapSeconds);
        else if (const std::string shot = game.quickScreenshot(); !shot.empty())
            shots.push_back(shot);
        if (shots.empty()) return ::testing::AssertionFailure() << "no picture of " << what << "\n" << game.report();
        for (const std::string& shot : shots)
            if (judge(shot)) break;
    }
    if (bShown) return ::testing::AssertionSuccess();
    if (!missed.empty()) {
        game.keepScreenshot(missed);
        if (picture) *picture = missedPicture;
        return ::testing::AssertionFailure() << "no " << what << " in " << game.describePicture(missed)
                                             << ", taken while the log said it showed (" << game.matchedLine() << ")\n"
                                             << game.report();
    }
    if (lineAlone == LineAlone::FAILS)
        return ::testing::AssertionFailure() << "no picture was taken while " << what << " showed ("
                                             << game.matchedLine() << "), from " << window.from << " s to "
                                             << window.until << " s after its line\n"
                                             << game.report();
    if (lineAlone == LineAlone::NOTED) noteShortScreen(what, game.matchedLine());
    return ::testing::AssertionSuccess();
}

// A click at a logical point; a failure gives the report.
inline ::testing::AssertionResult clickOn(EndToEnd& game, int x, int y) {
    if (game.click(x, y)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << game.report();
}

// The studio logo's pictures: two F9 taps a quarter of a second down and
// up at a time, so that Space can follow soon once it shows, for at most
// eight rounds.
constexpr int LOGO_TAPS = 2;
constexpr double LOGO_TAP_SECONDS = 0.25;
constexpr int LOGO_ROUNDS = 8;
// The logo's line, and when after it the picture surely shows: faded in
// after a quarter of a second, fading out from two seconds on.
constexpr const char* LOGO_SHOWN_LINE = "Screen ContextStudioLogo shows at t=";
constexpr ShownWindow LOGO_SHOWN{0.4, 1.9};

// How the studio logo is passed: Space on it, or left to end by itself,
// after which the story intro surely shows.
enum class StudioLogoPass { SPACE, RUN_OUT };

// The studio logo, Space; the story intro, Space. The logo ends by itself
// after 3.5 s, so on a slow machine the first Space may come after it and
// skip the intro instead: *introSeen then stays false and the main menu is
// next all the same. StudioLogoPass::RUN_OUT waits for the intro instead
// of pressing Space on the logo. bStartUpWaited: the test has already
// waited past the start-up's last line (a screen over the logo came first).
// The log says the logo came up (its first frame); its pictures are taken
// from then on while it shows. A starved machine can draw all of it in
// fewer frames than the taps need, so its picture is asked of the test that
// judges it only (*logoCaught, when given: whether a picture showed it).
inline void skipLogoAndIntro(EndToEnd& game, bool* introSeen, bool bStartUpWaited = false,
                             StudioLogoPass logoPass = StudioLogoPass::SPACE, bool* logoCaught = nullptr) {
    *introSeen = false;
    if (logoCaught) *logoCaught = false;
    if (!bStartUpWaited) {
        ASSERT_TRUE(game.waitForLog("initPostLoader(): Global initialization complete at t=")) << game.report();
    }

    // The studio's picture in the middle of a black screen, once it has
    // faded in: it shows for two seconds, so F9 is tapped in one go over
    // them, no longer than the log says it shows (the intro's title comes
    // after it, and must not pass meanwhile).
    std::string logoShot;
    const ::testing::AssertionResult logo = catchLoggedScreen(game, LOGO_SHOWN_LINE, "studio logo", showsStudioLogo,
                                                              LOGO_SHOWN, LOGO_TAPS, LOGO_TAP_SECONDS, {}, nullptr,
                                                              &logoShot);
    EXPECT_TRUE(logo);
    if (logoCaught) *logoCaught = logo && !logoShot.empty();
    ASSERT_TRUE(game.waitForLog("Studio logo shows.")) << game.report();

    // Left alone, the logo gives way to the intro, whose title logo comes
    // up six seconds in; Space skips the intro.
    if (logoPass == StudioLogoPass::RUN_OUT) {
        ASSERT_TRUE(reachScreen(game, "intro's title", showsIntroTitle));
        *introSeen = true;
        ASSERT_TRUE(game.pressKey("space")) << game.report();
        return;
    }

    // Space skips the logo; the intro's title logo comes up six seconds in.
    ASSERT_TRUE(game.pressKey("space")) << game.report();
    EndToEnd::Picture title;
    ASSERT_TRUE(reachScreen(
        game, "intro's title or main menu",
        [](const EndToEnd::Picture& p) { return showsIntroTitle(p) || showsMenuTitle(p); }, &title));
    if (showsMenuTitle(title)) return;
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
