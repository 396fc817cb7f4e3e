#pragma once
// A story walked scene by scene as the program's log names them ("Story
// scene X begins."). A scene ends by itself after its length; a click past it
// that lands after that end skips the next scene instead, and on a loaded
// machine a click takes seconds to land. So a scene is clicked past only
// while more than CLICK_MARGIN_SECONDS of it are surely left, and otherwise
// left to end by itself.
//
// When a scene began is read from the log: a line the wait saw come is
// dated by the wait; one already there is dated from the last such line by
// the log's own gaps between lines.
//
//   StoryWalk walk(game);                                      // before the click that starts it
//   ASSERT_TRUE(walk.begin("StoryDeviceAssembled"));
//   ASSERT_TRUE(reachScreen(game, "the device", showsDevice, nullptr, walk.secondsLeft(41.1)));
//   ASSERT_TRUE(walk.pass(41.1, "StoryDeviceWorking"));        // clicked past or ended: the next began
//   ASSERT_TRUE(walk.pass(12.1, nullptr));                     // the last scene: clicked past or left
#include <gtest/gtest.h>

#include <chrono>
#include <string>

class EndToEnd;

class StoryWalk {
public:
    // Seconds a click past a scene may take to land on a loaded machine.
    static constexpr double CLICK_MARGIN_SECONDS = 10.0;
    // Seconds past a scene's length for the next one to begin.
    static constexpr double END_SLACK_SECONDS = 30.0;

    // Made before the click that starts the story: its lines are looked
    // for after the log's end now.
    explicit StoryWalk(EndToEnd& game);

    // Waits for the scene's line after the last scene's and dates it.
    ::testing::AssertionResult begin(const char* scene, double seconds = 60.0);
    // Seconds of the current scene's length surely left now (its own clock
    // runs no faster than the wall's).
    double secondsLeft(double length) const;
    // Past the current scene: a click while enough of it is left, else its
    // own end; then the next scene's line (none for the story's last scene).
    ::testing::AssertionResult pass(double length, const char* next);
    // Whether the last pass clicked.
    bool clicked() const { return bClicked; }

    // The log's milliseconds from its first line to the line holding the
    // byte at `offset`: each line starts with the milliseconds since the one
    // before ("+N" and a tab; none when under one).
    static long logMillisecondsAt(const std::string& log, size_t offset);

private:
    using Clock = std::chrono::steady_clock;
    EndToEnd& game;
    // Where the search for the next scene's line starts.
    size_t cursor = 0;
    // The current scene's line and when it began.
    std::string scene;
    Clock::time_point began{};
    // The last line the wait saw come: its log time and when it came.
    bool bDated = false;
    long datedLogMs = 0;
    Clock::time_point datedAt{};
    bool bClicked = false;
};
