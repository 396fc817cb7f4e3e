// The options end to end on a display of its own, driven by real X input: a
// newcomer sets the frame limit, the frame counter and the mute from the
// options screens, chooses German on the flags the program restarts into,
// and leaves through the on-line help, which a stand-in browser receives.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameConfiguration.h"
#include "support/EndToEnd.h"
#include "support/EndToEndSteps.h"
#include "support/PngFile.h"
#include "support/ConfigValue.h"
#include "support/ShotPixels.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"
#include "support/UserDataEngine.h"

namespace {

// The default host of the user configuration.
constexpr const char* ONLINE_HELP_ADDRESS = "http://web.invalid/qv5/onlinehelp.php";
// Where the screens' items stand (logical units).
constexpr int OPTIONS_GRAPHICS_Y = 0;
constexpr int OPTIONS_SOUND_Y = -50;
constexpr int OPTIONS_HELP_Y = -200;
constexpr int FPS_ROW_Y = 75;
constexpr int FPS_LEFT_ARROW_X = -104;
constexpr int ONLINE_HELP_Y = 0;
// German, the third of ten flags: top row, right column.
constexpr int GERMAN_FLAG_X = 100;
constexpr int GERMAN_FLAG_Y = 150;
// From the fresh 100 down to 60, 5 a step.
constexpr int FPS_STEPS_DOWN = 8;

// The frame-rate counter's digits in the top right corner.
int counterPixels(const EndToEnd::Picture& p) { return brightShotPixels(p, 360, 224, 400, 240); }
// The counter is told by its width: a line of digits ("9.5" is 17 pixels,
// "100.0" 34) set against the right edge, in the top 15 rows. A twinkling
// star there is a blob of bright pixels some 9 wide at most.
constexpr int COUNTER_TOP = 240;
constexpr int COUNTER_BOTTOM = 226;
// Its last column is this close to the right edge; a digit's gap is narrower.
constexpr int COUNTER_RIGHT_MARGIN = 12;
constexpr int COUNTER_GAP = 4;
constexpr int COUNTER_LEAST_WIDTH = 14;
constexpr int STAR_MOST_WIDTH = 9;
int counterWidth(const EndToEnd::Picture& p) {
    const int right = EndToEnd::WINDOW_WIDTH / 2 - 1;
    auto lit = [&](int x) {
        int n = 0;
        for (int y = COUNTER_BOTTOM; y <= COUNTER_TOP; ++y) n += brightShotColour(p.at(x, y)) ? 1 : 0;
        return n >= 2;
    };
    int first = right;
    while (first > right - COUNTER_RIGHT_MARGIN && !lit(first)) --first;
    if (!lit(first)) return 0;
    int left = first;
    for (int x = first - 1, gap = 0; x > 0 && gap <= COUNTER_GAP; --x) {
        if (!lit(x)) {
            ++gap;
            continue;
        }
        gap = 0;
        left = x;
    }
    return first - left + 1;
}
bool showsCounter(const EndToEnd::Picture& p) { return counterWidth(p) >= COUNTER_LEAST_WIDTH; }

// The German flag's stripes, black, red and gold (Spain's has red and gold,
// no black), in a box around a point.
int blackFlagPixels(const EndToEnd::Picture& p, int x, int y) {
    return countShotPixels(p, x - 30, y - 30, x + 30, y + 30,
                           [](uint32_t c) { return shotRed(c) < 40 && shotGreen(c) < 40 && shotBlue(c) < 30; });
}
int redFlagPixels(const EndToEnd::Picture& p, int x, int y) {
    return countShotPixels(p, x - 30, y - 30, x + 30, y + 30,
                           [](uint32_t c) { return shotRed(c) > 150 && shotGreen(c) < 80 && shotBlue(c) < 80; });
}
int goldFlagPixels(const EndToEnd::Picture& p, int x, int y) {
    return countShotPixels(p, x - 30, y - 30, x + 30, y + 30,
                           [](uint32_t c) { return shotRed(c) > 180 && shotGreen(c) > 150 && shotBlue(c) < 90; });
}

// The arguments the stand-in browser recorded: their count on the first
// line, then each ended by a NUL.
std::vector<std::string> recordedArguments(const std::string& text, int* count) {
    *count = -1;
    const size_t newline = text.find('\n');
    if (newline == std::string::npos) return {};
    *count = std::atoi(text.substr(0, newline).c_str());
    std::vector<std::string> arguments;
    for (size_t at = newline + 1; at < text.size();) {
        const size_t end = text.find('\0', at);
        if (end == std::string::npos) break;
        arguments.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return arguments;
}

// The configuration record as the program's own reader finds it.
struct SavedConfiguration {
    int maxFps = -1;
    bool bShowFps = false;
    bool bMute = false;
};
SavedConfiguration readSavedConfiguration(const EndToEnd& game) {
    UserDataEngine user;
    writeFileBytes(user.at("QV5demo.pro"), readFileBytes(game.userFolder() + "QV5demo.pro"));
    writeFileBytes(user.at("QV5demo.hst"), readFileBytes(game.userFolder() + "QV5demo.hst"));
    auto config = std::make_unique<GameConfiguration>();
    return {config->maxFps, config->bShowFps, config->bMute};
}

class OptionsEndToEnd : public testing::Test {
protected:
    // The stand-in browser and what it records.
    TempFolder browserFolder{"browser"};
    std::string recordPath = browserFolder.path() + "/xdg-open-arguments";
    std::unique_ptr<EndToEnd> game;

    void SetUp() override {
        const std::string bin = browserFolder.path() + "/bin";
        ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
        const std::string script = bin + "/xdg-open";
        writeFileBytes(script,
                       "#!/bin/sh\n{ printf '%d\\n' \"$#\"; printf '%s\\0' \"$@\"; } > '" + recordPath + "'\n");
        ASSERT_EQ(chmod(script.c_str(), 0755), 0);
        EndToEnd::Options options;
        const char* path = std::getenv("PATH");
        options.environment.emplace_back("PATH", bin + ":" + (path ? path : "/usr/bin:/bin"));
        game = std::make_unique<EndToEnd>(options);
    }

    // Screenshots until the screen shows; false (with the picture's path
    // in the failure) when it never does.
    template <class Test>
    ::testing::AssertionResult reach(const char* what, Test test, EndToEnd::Picture* picture = nullptr) {
        return reachScreen(*game, what, test, picture);
    }
    ::testing::AssertionResult clickAt(int x, int y) { return clickOn(*game, x, y); }
};

}  // namespace

// From the first start's main menu: Options, Graphics, Advanced Options, the
// frame limit down to 60 and the counter on (shown at once); back to the
// options and on to Sound's mute; back to the main menu, which saves. The
// Language button restarts the program, in the same process, into the
// flags, which show no counter; German is clicked, the loading goes on, the
// intro is skipped, and Help's on-line help ends the program, which then
// hands the address to the browser as its one argument.
TEST_F(OptionsEndToEnd, SettingsSavedLanguageChosenAfterTheRestartAndOnlineHelpOpenedAtTheEnd) {
    ASSERT_TRUE(game->start()) << game->report();
    ASSERT_TRUE(game->waitForLog("createOQA(): Entering game loop.")) << game->report();
    bool bIntroSeen = false;
    skipLogoAndIntro(*game, &bIntroSeen);
    if (HasFatalFailure()) return;

    // The name entry over the main menu; a name makes the first profile.
    ASSERT_TRUE(game->waitForLog("saveUserData(): Saving.")) << game->report();
    ASSERT_TRUE(reach("name entry", showsNameEntry));
    ASSERT_TRUE(game->typeText("Ace")) << game->report();
    ASSERT_TRUE(game->pressKey("Return")) << game->report();
    ASSERT_TRUE(game->waitForLog("Changing profile to 'Ace'...")) << game->report();
    ASSERT_TRUE(game->waitForLog("saveUserData(): Saving.")) << game->report();
    ASSERT_TRUE(reach("main menu", showsMainMenu));

    // Options, kept for review: no counter yet.
    EndToEnd::Picture options;
    ASSERT_TRUE(clickAt(0, MAIN_OPTIONS_Y));
    ASSERT_TRUE(reach("Options", showsOptions, &options));
    EXPECT_LE(counterWidth(options), STAR_MOST_WIDTH);
    EXPECT_TRUE(EndToEnd::writePicturePng(options, testOutputPath("options.png")));

    // Graphics, Advanced Options.
    ASSERT_TRUE(clickAt(0, OPTIONS_GRAPHICS_Y));
    ASSERT_TRUE(reach("Graphics", showsGraphics));
    ASSERT_TRUE(clickAt(ADVANCED_BUTTON_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("Advanced Options", showsAdvanced));

    // The pointer on the frame limit's left arrow, drawn there before the
    // first press so that the item is under it; then a press per step.
    ASSERT_TRUE(game->movePointer(FPS_LEFT_ARROW_X, FPS_ROW_Y)) << game->report();
    ASSERT_TRUE(game->waitForFrame()) << game->report();
    for (int i = 0; i < FPS_STEPS_DOWN; ++i) {
        ASSERT_TRUE(clickAt(FPS_LEFT_ARROW_X, FPS_ROW_Y));
        ASSERT_TRUE(game->waitForFrame()) << game->report();
    }

    // Show fps: the counter at once, on this very screen.
    ASSERT_TRUE(clickAt(SHOW_FPS_X, SHOW_FPS_Y));
    EndToEnd::Picture advanced;
    ASSERT_TRUE(reach(
        "Advanced Options with the counter",
        [](const EndToEnd::Picture& p) { return showsAdvanced(p) && showsCounter(p); }, &advanced));
    EXPECT_TRUE(EndToEnd::writePicturePng(advanced, testOutputPath("advanced-options-fps.png")));

    // Back: the size is the window's, so nothing is rebuilt.
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("Graphics", showsGraphics));
    EXPECT_FALSE(game->logHas("Restarting to apply configuration.")) << game->report();
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("Options", showsOptions));

    // Sound: Mute audio; Back, Back.
    ASSERT_TRUE(clickAt(0, OPTIONS_SOUND_Y));
    ASSERT_TRUE(reach("Sound", showsSound));
    ASSERT_TRUE(clickAt(MUTE_X, MUTE_Y));
    ASSERT_TRUE(game->waitForFrame()) << game->report();
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("Options", showsOptions));
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));

    // The main menu saves as it comes back; drawn since, the record is
    // complete.
    ASSERT_TRUE(game->waitForLog("saveUserData(): Saving.")) << game->report();
    ASSERT_TRUE(reach("main menu", showsMainMenu));
    {
        const SavedConfiguration saved = readSavedConfiguration(*game);
        EXPECT_EQ(saved.maxFps, 60);
        EXPECT_TRUE(saved.bShowFps);
        EXPECT_TRUE(saved.bMute);
    }

    // Options, Language: the same process restarts, with a new window and
    // log, into the flags.
    ASSERT_TRUE(clickAt(0, MAIN_OPTIONS_Y));
    ASSERT_TRUE(reach("Options", showsOptions));
    const pid_t pid = game->programProcess();
    ASSERT_TRUE(clickAt(0, OPTIONS_LANGUAGE_Y));
    ASSERT_TRUE(game->followRestart()) << game->report();
    EXPECT_EQ(game->programProcess(), pid);
    ASSERT_TRUE(game->waitForLog("Multilanguage mode (-1).")) << game->report();
    EndToEnd::Picture flags;
    ASSERT_TRUE(reach("the flags", showsFlags, &flags));
    EXPECT_TRUE(EndToEnd::writePicturePng(flags, testOutputPath("language-flags.png")));
    // No counter on the flags, though it is on.
    EXPECT_EQ(counterPixels(flags), 0);
    // German where it is clicked.
    EXPECT_GT(blackFlagPixels(flags, GERMAN_FLAG_X, GERMAN_FLAG_Y), 50);
    EXPECT_GT(redFlagPixels(flags, GERMAN_FLAG_X, GERMAN_FLAG_Y), 50);
    EXPECT_GT(goldFlagPixels(flags, GERMAN_FLAG_X, GERMAN_FLAG_Y), 50);
    ASSERT_TRUE(clickAt(GERMAN_FLAG_X, GERMAN_FLAG_Y));

    // The loading goes on in German; the logo and the intro are skipped;
    // the profile is there, so no name is asked for.
    skipLogoAndIntro(*game, &bIntroSeen);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(reach("main menu", showsMainMenu));

    // Options, Help, On-line help: the menus end. The German title
    // ("Einstellungen") is as wide as the advanced screens' English ones.
    ASSERT_TRUE(clickAt(0, MAIN_OPTIONS_Y));
    ASSERT_TRUE(reach("Options", showsOptionsItems));
    ASSERT_TRUE(clickAt(0, OPTIONS_HELP_Y));
    ASSERT_TRUE(reach("Help", showsHelp));
    ASSERT_TRUE(clickAt(0, ONLINE_HELP_Y));
    EXPECT_EQ(game->waitForExit(), 0) << game->report();
    EXPECT_TRUE(game->waitForLog("~Oqa(): Done. Clean exit.")) << game->report();

    // The browser got the address, as one argument.
    int count = 0;
    const std::vector<std::string> arguments = recordedArguments(readFileBytes(recordPath), &count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(arguments.size(), 1u) << readFileBytes(recordPath);
    EXPECT_EQ(arguments[0], ONLINE_HELP_ADDRESS);

    // The settings and the language kept for the next start.
    const SavedConfiguration saved = readSavedConfiguration(*game);
    EXPECT_EQ(saved.maxFps, 60);
    EXPECT_TRUE(saved.bShowFps);
    EXPECT_TRUE(saved.bMute);
    EXPECT_EQ(configValue(readFileBytes(game->userFolder() + "QV5demo.cfg"), "defaultLanguage"), "2");

    // Nothing went wrong on the way.
    const std::string log = game->log();
    const std::string output = game->programOutput();
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error:"), std::string::npos) << output;
    EXPECT_EQ(log.find("OpenGL error"), std::string::npos) << log;
    EXPECT_EQ(log.find("Refusing to open"), std::string::npos) << log;
}
