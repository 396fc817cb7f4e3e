#pragma once
// The real executable, run end to end as a player runs it: on a virtual X
// display of its own (Xvfb on a free display number), from a fresh user
// folder (windowed 800 x 480, sound written to a file in the test's folder),
// driven by real X input through xdotool. The program gets no input path of
// its own.
//
// Every wait polls the log or the user folder against a time limit; a wait
// also ends when the program does. A press holds its key or button across
// several frames, since a frame of the loader lasts up to a quarter of a
// second and a press that comes and goes between two frames is never seen;
// a key press is held until an F9 picture proves a frame has seen it. The
// display's keyboard does not repeat.
// A failed step leaves a reason in lastError(); report() adds the log's
// last lines, the program's output and the last screenshot for the failure
// message. When the test has failed, the harness keeps the run's pictures,
// log and output under the build folder (keptFolder()) and prints the log's
// last lines and where they are; describePicture() names a picture as it
// is kept there. The second game of a test (a LAN game's guest) keeps its
// own in failed-run-2/ beside the first's failed-run/. Each game gets a random
// seed (OQA_RANDOM_SEED); the kept run's lines name it and the value of the
// variable that, set for the test binary, makes the same run again.
//
// The helpers, as a test uses them:
//
//   EndToEnd game;                               // display and fresh user folder; nothing runs yet
//   ASSERT_TRUE(game.start()) << game.report();  // program up, window found, pointer moved into it
//   ASSERT_TRUE(game.waitForLog("initPostLoader(): Global initialization complete at t=")) << game.report();
//   ASSERT_TRUE(game.waitForLog("...")) << game.report();  // only after the previous match: order is checked
//   const std::string shot = game.screenshot();  // F9 held until its picture is written; "" on failure
//   game.screenshot({"Shift_R"});                // the same with right Shift held round F9
//   game.quickScreenshot();                      // F9 up once its picture is written; not kept
//   game.keepScreenshot(path);                   // ... unless the test keeps it afterwards
//   game.tapPictures(16, 0.25);                  // F9 tapped in one go: pictures of a short scene
//   game.clickWithPictures(5, 0.1);              // ... of what a click sets off
//   ASSERT_FALSE(shot.empty()) << game.report();
//   const EndToEnd::Picture picture = EndToEnd::readPicture(shot);
//   EXPECT_NE(picture.at(0, -100) & 0xFFFFFFu, 0u);          // the pixel under a logical point
//   ASSERT_TRUE(game.pressKey("space")) << game.report();      // xdotool's key names: Return, Escape, F9 ...
//   ASSERT_TRUE(game.pressKeys({"Control_L", "x"})) << game.report();  // a chord, held together
//   ASSERT_TRUE(game.typeText("Ace 7")) << game.report();      // one key per character, each held and drawn
//   ASSERT_TRUE(game.movePointer(-120, 40)) << game.report();  // logical point: window pixel (400 + x, 240 - y)
//   ASSERT_TRUE(game.glidePointer(-110, -160, 110, -160, 11, 1.0)) << game.report();  // a sweep in 11 steps
//   ASSERT_TRUE(game.click(0, -100)) << game.report();         // moves there, then button 1 down, held, up
//   game.pressButton(); game.movePointer(100, 0); game.releaseButton();  // a drag
//   ASSERT_TRUE(game.resizeWindow(1000, 600)) << game.report();  // from outside; windowSize(&w, &h) reads it
//   EXPECT_EQ(game.waitForExit(), 0) << game.report();         // by itself; -1 (and ended) after the limit
//   EXPECT_TRUE(game.waitForLog("~Oqa(): Done. Clean exit.")) << game.report();
//   EXPECT_FALSE(game.logHas("OpenGL error")) << game.report();
//   EXPECT_TRUE(looksRight(picture)) << game.describePicture(shot);  // kept path, size, mean colour
//
// EndToEnd::Options adds lines to the user configuration, parameters to
// the command line or variables to the program's environment.
//
// A program that restarts itself in the same process (its engine, window and
// log made anew) is followed with followRestart(), which waits for the new
// log and the new window.
//
// Each screenshot is also kept for review as a PNG in the test's output
// folder (testOutputPath), named screenshot-<n>.png (the second game's
// game-2-screenshot-<n>.png); a picture a wait accepted also as the program's
// JPEG, accepted-<n>-<screen test>.jpg.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/TempFolder.h"

class EndToEnd {
public:
    // The window in logical units; the window has one pixel per unit.
    static constexpr int WINDOW_WIDTH = 800;
    static constexpr int WINDOW_HEIGHT = 480;
    // How long a press holds its key or button: more than two of the
    // loader's longest frames.
    static constexpr double HOLD_SECONDS = 0.6;
    // The default limit of a wait; the sanitized program needs seconds
    // just to start on a busy machine.
    static constexpr double WAIT_SECONDS = 120.0;

    struct Options {
        // Lines added to the user configuration after the window settings.
        std::string extraConfig;
        // Command-line parameters after the program's name.
        std::vector<std::string> arguments;
        // Variables of the program's environment (name, value), set after
        // the harness's own, e.g. a PATH with stand-in programs first.
        std::vector<std::pair<std::string, std::string>> environment;
    };

    // A screenshot's pixels, rows top first, words 0xAABBGGRR.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        // The pixel under a logical point; 0 outside.
        uint32_t at(int x, int y) const;
    };

    EndToEnd();
    explicit EndToEnd(const Options& options);
    // Ends the program if it still runs, then the display.
    ~EndToEnd();
    EndToEnd(const EndToEnd&) = delete;
    EndToEnd& operator=(const EndToEnd&) = delete;

    // Starts the display and the program, waits for the program's window and
    // moves the pointer into its middle, which gives it the keyboard.
    bool start(double seconds = WAIT_SECONDS);
    // Once the program has ended: starts it again on the same display with
    // the same user folder (what a player's second start finds), the log
    // read from its beginning.
    bool restart(double seconds = WAIT_SECONDS);
    // While the program runs: waits until it has begun its log afresh (the
    // log no longer starts with what the last waitForLog matched, so that
    // call must come first) and its new window is up, then moves the pointer
    // into it as start() does. The earlier log is kept aside; waits read
    // the new one from its beginning.
    bool followRestart(double seconds = WAIT_SECONDS);

    // Waits until the text appears in the log after the end of the previous
    // match, so that a run of waits also checks the order of the lines.
    bool waitForLog(const std::string& text, double seconds = WAIT_SECONDS);
    // Anywhere in the log as it is now.
    bool logHas(const std::string& text) const;
    // The whole line of the last waitForLog match, without its line end.
    const std::string& matchedLine() const { return lastMatchedLine; }
    // The engine time a log line names at its end ("... at t=12.345."), the
    // one F9's pictures are named by; -1 when it names none.
    static double lineTime(const std::string& line);
    // The engine time of the frame an F9 picture was taken in, from its file
    // name ("QV5demo <date> <time> 12.345.jpg"); -1 when it has none.
    static double pictureTime(const std::string& path);
    // Holds F9 until a new screenshot file is complete (and at least for a
    // press's hold), then releases it; the file's path, or "". The held
    // keys go down before F9 and up after it (e.g. {"Shift_R"}).
    std::string screenshot(const std::vector<std::string>& heldKeys = {}, double seconds = WAIT_SECONDS);
    // Presses F9 and waits for its picture, which proves that the program
    // has drawn a frame since, so that every input sent before has been
    // consumed. F9 goes up as soon as the picture is there; the picture is
    // not kept for review. False on failure.
    bool waitForFrame(double seconds = WAIT_SECONDS);
    // A screenshot with F9 up as soon as its picture is there, for a step
    // that must follow the picture closely; not kept for review. Its path,
    // or "".
    std::string quickScreenshot(double seconds = WAIT_SECONDS);
    // Presses F9 `taps` times in one go, each held and then up for
    // `gapSeconds`, then takes one more picture, which proves every tap's
    // frame drawn: pictures of a scene that is over before a loaded
    // machine's quick screenshots, one process start each, could catch it.
    // A tap shorter than a frame may give no picture. The pictures' paths,
    // oldest first (none on failure); not kept.
    std::vector<std::string> tapPictures(int taps, double gapSeconds);
    // A click where the pointer is, with the same taps while the button is
    // down and again after its release, in the same call: pictures of an
    // effect that the click starts.
    std::vector<std::string> clickWithPictures(int taps, double gapSeconds, int button = 1);
    // Keeps a quick screenshot for review as screenshot() keeps its own (a
    // PNG in the test's output folder) and makes it the one the report names.
    void keepScreenshot(const std::string& path);
    // Keeps the program's own JPEG of a picture that a wait accepted, as it
    // is, in the test's output folder: accepted-<n>-<name>.jpg, named by the
    // screen test that held (the table of screen tests takes such a file as
    // it is). Its path, or "" when it cannot be copied.
    std::string keepAcceptedPicture(const std::string& path, const std::string& name);
    // The exit status once the program has ended by itself; -1 when it did
    // not in time (it is then ended) or did not exit normally.
    int waitForExit(double seconds = WAIT_SECONDS);

    // Real input, each step held for HOLD_SECONDS. Keys by xdotool's names.
    // A key press also holds its keys until a frame has been drawn with them
    // down (waitForFrame).
    bool pressKey(const std::string& key);
    bool pressKeys(std::initializer_list<std::string> keys);
    // A key held for HOLD_SECONDS alone, with no F9 beside it, for a screen
    // that takes any key as its input (F9 too).
    bool pressKeyAlone(const std::string& key);
    // After each character waits for a frame (waitForFrame), so that a
    // loaded machine loses no letter.
    bool typeText(const std::string& utf8);
    bool movePointer(int x, int y);
    // Moves in even steps from one logical point to another over about the
    // given time, as a hand would; a held button stays held.
    bool glidePointer(int fromX, int fromY, int toX, int toY, int steps, double seconds);
    bool click(int x, int y, int button = 1);
    // A button held down until released, the pointer free to move between.
    bool pressButton(int button = 1);
    bool releaseButton(int button = 1);
    // The window resized from outside, as a window manager may.
    bool resizeWindow(int width, int height);
    // The window's size as the X server has it now; false when it cannot be read.
    bool windowSize(int* width, int* height);

    // The screenshot file decoded; empty when unreadable.
    static Picture readPicture(const std::string& path);
    // A picture as a PNG file; false when it is empty or cannot be written.
    static bool writePicturePng(const Picture& picture, const std::string& path);

    const std::string& userFolder() const { return userDataFolder; }
    // The sound the program has played so far: 16-bit stereo at the mixer's
    // rate, as SDL's disk driver writes it.
    std::string audioPath() const;
    // The running program's process; -1 before its start and after its end.
    pid_t programProcess() const { return bExited ? -1 : programPid; }
    std::string log() const;
    std::string programOutput() const;
    const std::string& lastError() const { return error; }
    // The last error, the log's last lines, the program's output and the
    // last screenshot.
    std::string report() const;
    // The log's last lines, at most `lines` of them.
    std::string logTail(int lines = REPORT_LOG_LINES) const;
    // A picture as a failure names it: where it is kept once the test has
    // failed, its size and its mean colour.
    std::string describePicture(const std::string& path) const;
    // Size and mean colour: "800 x 480, mean colour 12 40 96" (red, green,
    // blue); "no picture" for an empty one.
    static std::string summarizePicture(const Picture& picture);
    // Where a failed test's run is kept: the build's test output folder.
    const std::string& keptFolder() const { return failedRunFolder; }
    // Copies the pictures, the logs and the program's output into
    // keptFolder() and prints where, with the log's last lines; the
    // destructor does it once the test has failed.
    void keepFailedRun() const;

    // The log lines a failure shows.
    static constexpr int REPORT_LOG_LINES = 60;

private:
    Options options;
    TempFolder folder{"e2e"};
    std::string userDataFolder;
    std::string outputPath;
    std::string display;
    pid_t displayPid = -1;
    pid_t programPid = -1;
    int exitStatus = -1;
    bool bExited = false;
    std::string window;
    size_t logCursor = 0;
    // The log up to the last match: a log that no longer starts with it is
    // a new one.
    std::string matchedLog;
    std::string lastMatchedLine;
    int logsKeptAside = 0;
    std::string lastScreenshot;
    std::string lastScreenshotKept;
    // When F9 last went up: the next press keeps a gap after it.
    std::chrono::steady_clock::time_point lastF9Release{};
    // From F9's press to its picture, the last time: longer than a frame.
    std::chrono::duration<double> lastCaptureTime{0.0};
    int screenshotsKept = 0;
    int acceptedKept = 0;
    std::string error;

    bool startDisplay(double seconds);
    bool startProgram();
    bool findWindow(double seconds);
    bool pointIntoWindow();
    // Whether the program still runs; notes its exit status when it ended.
    bool programRunning();
    void endProgram();
    // Runs xdotool with the arguments on the display; false, with the reason
    // noted, when it fails. Its standard output goes to *output.
    bool xdotool(const std::vector<std::string>& arguments, std::string* output = nullptr);
    bool fail(const std::string& why);
    std::vector<std::string> screenshotFiles() const;
    // F9 held until a new picture is complete, and at least holdSeconds;
    // its path, or "".
    std::string capture(const std::vector<std::string>& heldKeys, double seconds, double holdSeconds);
    void keepForReview(const std::string& path);
    // Runs the xdotool steps, each "F9" among them replaced by the F9 taps,
    // then takes a picture; the new pictures since, oldest first.
    std::vector<std::string> picturesAround(const std::vector<std::string>& steps, int taps, double gapSeconds);

    // Which of the games alive at once this is, from 1: the first free
    // number, so that a test's second game keeps its run apart.
    int gameNumber = 0;
    // "" for the first game, "game-2-" for the second ...: before the names
    // of the files it keeps in the test's output folder.
    std::string keptPrefix;
    std::string failedRunFolder;
    // The program's random seed, and the first game's of the test: the
    // harness's own variable gives the first, a game the next numbers.
    uint32_t randomSeed = 0;
    uint32_t firstGameSeed = 0;
};
