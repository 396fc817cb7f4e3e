#pragma once
// A story walked scene by scene as the program's log names them ("Story
// scene X begins."). A scene ends by itself after its length; a click past it
// that lands after that end skips the next scene instead, and on a loaded
// machine a click takes seconds to land. So a scene is clicked past only
// while more than CLICK_MARGIN_SECONDS of it are surely left, and otherwise
// left to end by itself.
//
// Each pass is judged by the log: the first scene line after the current
// one must name the next scene; a click must bring it within
// CLICK_LAND_SECONDS and before the scene's own end (the log's time between
// the two lines), and no other scene may begin within a second of it; a
// scene left alone must have run its length. The story's last scene has
// no next one: its own end line ("Story scene X ends.") is judged so
// instead. So a click that does nothing, one that closes two scenes, and a
// scene that ends early by itself all fail.
//
// When a scene began is read from the log: a line the wait saw come is
// dated by the wait; one already there is dated from the last such line by
// the log's own gaps between lines.
//
//   StoryWalk walk(game);                                      // before the click that starts it
//   ASSERT_TRUE(walk.begin("StoryDeviceAssembled"));
//   ASSERT_TRUE(reachScreen(game, "the device", showsDevice, nullptr, walk.secondsLeft(41.1)));
//   ASSERT_TRUE(walk.pass(41.1, "StoryDeviceWorking"));        // clicked past or ended: the next began
//   ASSERT_TRUE(walk.pass(65.1, "StoryRematch", StoryWalk::Skip::CLICK));  // clicked past, or a failure
//   ASSERT_TRUE(walk.pass(12.1, nullptr));                     // the last scene: clicked past or left
#include <gtest/gtest.h>

#include <chrono>
#include <string>

class EndToEnd;

class StoryWalk {
public:
    // Seconds a click past a scene may take to land on a loaded machine.
    static constexpr double CLICK_MARGIN_SECONDS = 10.0;
    // Seconds from a click's start until the next scene's line is seen: a
    // frame or two of the program, and an input process started, on a
    // loaded machine. Well under CLICK_MARGIN_SECONDS, so that a scene that
    // ignored the click and ran to its end is not taken for clicked past.
    static constexpr double CLICK_LAND_SECONDS = 5.0;
    // Seconds after a click's next scene began that it must still run.
    static constexpr double CLICK_SETTLE_SECONDS = 1.0;
    // Seconds by which the log's time between a scene's line and the next
    // one's may fall short of the scene's length when it ended by itself
    // (its first frame's time runs before its line is written); a clicked
    // scene ends earlier than that.
    static constexpr double END_EARLY_SECONDS = 2.0;
    // Seconds past a scene's length for the next one to begin.
    static constexpr double END_SLACK_SECONDS = 30.0;

    // How a scene is passed: clicked while enough of it is left, else left
    // to end; or clicked, a failure when too little is left (the click that
    // shows a story scene answers at all).
    enum class Skip { IF_TIME, CLICK };

    // Made before the click that starts the story: its lines are looked
    // for after the log's end now.
    explicit StoryWalk(EndToEnd& game);

    // Waits for the scene's line after the last scene's and dates it; the
    // first scene line after the last must be this one.
    ::testing::AssertionResult begin(const char* scene, double seconds = 60.0);
    // Seconds of the current scene's length surely left now (its own clock
    // runs no faster than the wall's).
    double secondsLeft(double length) const;
    // Past the current scene: a click while enough of it is left (or
    // always, Skip::CLICK), else its own end; then the next scene's line
    // (for the story's last scene, its end line), judged as above.
    ::testing::AssertionResult pass(double length, const char* next, Skip skip = Skip::IF_TIME);
    // Whether the last pass clicked.
    bool clicked() const { return bClicked; }

    // The log's milliseconds from its first line to the line holding the
    // byte at `offset`: each line starts with the milliseconds since the one
    // before ("+N" and a tab; none when under one).
    static long logMillisecondsAt(const std::string& log, size_t offset);
    // The first scene line at or after `from`: its offset (npos when none)
    // and, when asked for, the scene's name.
    static size_t findSceneLine(const std::string& log, size_t from, std::string* name = nullptr);
    // Why a scene's end is wrong, or empty when right: the scene lasted
    // `loggedSeconds` between its line and the next one's, and was clicked
    // past or not.
    static std::string judgeEnd(bool bClicked, double loggedSeconds, double length);

private:
    using Clock = std::chrono::steady_clock;
    EndToEnd& game;
    // Where the search for the next scene's line starts.
    size_t cursor = 0;
    // The current scene's line, its log time and when it began.
    std::string scene;
    long sceneLogMs = 0;
    Clock::time_point began{};
    // The last line the wait saw come: its log time and when it came.
    bool bDated = false;
    long datedLogMs = 0;
    Clock::time_point datedAt{};
    bool bClicked = false;

    // The next scene line after the current one, awaited for `seconds`:
    // npos when none came; *log is the log it was found in.
    // *came: whether it came while awaited (else it was there at once).
    size_t awaitSceneLine(double seconds, std::string* log, std::string* name, bool* came) const;
    // The scene of the line at `found` becomes the current one, dated.
    void enter(const std::string& log, size_t found, const std::string& name, bool bCame);
    // The next scene's line found at `found`: the right one, and the scene
    // ended as it should have.
    ::testing::AssertionResult judgeNext(const std::string& log, size_t found, const std::string& name,
                                         const char* next, double length) const;
    // The story's last scene: its own end line ("Story scene X ends."),
    // awaited for `seconds`, must come, and the scene must have ended as it
    // should have (`left`: seconds of it left at the pass).
    ::testing::AssertionResult judgeLastEnd(double seconds, double left, double length) const;
};
