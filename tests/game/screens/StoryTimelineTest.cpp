// The scene script: an action runs once whatever the step, several in one
// step run in time order, a step of 0 runs none, and a range runs in every
// frame of its half-open span.
#include "game/screens/StoryTimeline.h"

#include <gtest/gtest.h>

#include <vector>

TEST(StoryTimeline, AnActionRunsOnceAtEveryStepAndNeverAtAStepOfZero) {
    for (double step : {0.016, 0.5, 10.0}) {
        SCOPED_TRACE(step);
        StoryTimeline timeline;
        int runs = 0;
        timeline.at(4.5, [&] { ++runs; });
        double time = 0.0;
        while (time < 25.0) {
            time += step;
            timeline.run(time, step);
            // Frames that do not move the clock run nothing.
            timeline.run(time, 0.0);
        }
        EXPECT_EQ(runs, 1);
    }
    // A frame that stands exactly on the time with no step.
    StoryTimeline timeline;
    int runs = 0;
    timeline.at(1.0, [&] { ++runs; });
    timeline.run(1.0, 0.0);
    EXPECT_EQ(runs, 0);
}

TEST(StoryTimeline, ActionsCrossedByOneStepRunInTimeOrder) {
    StoryTimeline timeline;
    std::vector<int> order;
    timeline.at(3.0, [&] { order.push_back(3); });
    timeline.at(1.0, [&] { order.push_back(1); });
    timeline.at(2.0, [&] { order.push_back(2); });
    timeline.at(2.0, [&] { order.push_back(22); });
    timeline.at(9.0, [&] { order.push_back(9); });
    timeline.run(5.0, 5.0);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 22, 3}));
    EXPECT_DOUBLE_EQ(timeline.length(), 9.0);
}

TEST(StoryTimeline, ARangeRunsInEveryFrameFromItsStartToBeforeItsEnd) {
    StoryTimeline timeline;
    std::vector<double> seen;
    double time = 0.0;
    timeline.during(1.0, 2.0, [&] { seen.push_back(time); });
    for (int i = 0; i < 6; ++i) {
        time += 0.5;
        timeline.run(time, 0.5);
    }
    EXPECT_EQ(seen, (std::vector<double>{1.0, 1.5}));
}
