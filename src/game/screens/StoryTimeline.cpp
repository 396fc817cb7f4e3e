/*
 * Keeps one-off actions sorted by time and ranges in the order added. Each run compares both with
 * the scene clock, timed actions first, and remembers nothing between calls.
 */
#include "game/screens/StoryTimeline.h"

#include <algorithm>
#include <utility>

void StoryTimeline::at(double time, Action action) {
    // After every action of the same or an earlier time.
    auto place = std::upper_bound(timed.begin(), timed.end(), time,
                                  [](double t, const Timed& entry) { return t < entry.time; });
    timed.insert(place, Timed{time, std::move(action)});
}

void StoryTimeline::during(double from, double to, Action action) {
    ranges.push_back(Range{from, to, std::move(action)});
}

void StoryTimeline::run(double time, double delta) {
    // The actions this step crossed, earliest first.
    const double before = time - delta;
    for (const Timed& entry : timed) {
        if (entry.time > time) break;
        // A step covers times after before, up to and including time: from 4.5 to 5.0 it runs 5.0
        // but not 4.5, which belonged to the previous step. Likewise, a step starting at 0 skips
        // an entry at 0.
        if (before < entry.time) entry.action();
    }
    for (const Range& range : ranges)
        if (range.from <= time && time < range.to) range.action();
}

double StoryTimeline::firstTime() const { return timed.empty() ? 0.0 : timed.front().time; }

double StoryTimeline::length() const { return timed.empty() ? 0.0 : timed.back().time; }
