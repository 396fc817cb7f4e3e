#pragma once
// The script of a story scene: actions at fixed times of the scene clock and
// ranges of time during which an action runs every frame. A frame runs each
// action whose time it crosses, in time order, and each range it lies in.
// Actions must not add entries while the table runs.
#include <functional>
#include <vector>

class StoryTimeline {
public:
    using Action = std::function<void()>;

    // Runs once, in the frame whose step reaches the time.
    void at(double time, Action action);
    // Runs in every frame whose time lies in [from, to).
    void during(double from, double to, Action action);

    // One frame: time is the clock after the step, delta the step. A step of
    // 0 runs no timed action.
    void run(double time, double delta);

    // The time of the first and of the last timed action; 0 when there is none.
    double firstTime() const;
    double length() const;

private:
    struct Timed {
        double time;
        Action action;
    };
    struct Range {
        double from;
        double to;
        Action action;
    };
    // Kept sorted by time; equal times in the order they were added.
    std::vector<Timed> timed;
    std::vector<Range> ranges;
};
