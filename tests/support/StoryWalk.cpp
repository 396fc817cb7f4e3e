/*
 * Follows a running game through its story scenes by reading its log. begin() takes the first
 * scene, and pass() leaves the current one, by a click or by waiting, and takes the next. Both end
 * in enter(), which moves the cursor past the scene's line and notes when it began, so the next
 * search and the time left count from there. How long a scene lasted is measured by the log's own
 * times.
 */
#include "support/StoryWalk.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/EndToEnd.h"

namespace {

constexpr const char* SCENE_LINE_START = "Story scene ";
constexpr const char* SCENE_LINE_END = " begins.";
constexpr const char* SCENE_END_LINE_END = " ends.";
constexpr auto POLL = std::chrono::milliseconds(50);

double secondsSince(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

// Starts at the log's present end, so scene lines already written are not matched.
StoryWalk::StoryWalk(EndToEnd& game) : game(game), cursor(game.log().size()) {}

long StoryWalk::logMillisecondsAt(const std::string& log, size_t offset) {
    long ms = 0;
    // A line's leading +number is the time since the line before, so the sum up to the offset's
    // line is its time. In "+100 a" followed by "+250 b", an offset in the second line gives 350.
    // A line without the plus adds nothing.
    for (size_t at = 0; at < log.size() && at <= offset;) {
        if (log[at] == '+') ms += std::strtol(log.c_str() + at + 1, nullptr, 10);
        const size_t end = log.find('\n', at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return ms;
}

size_t StoryWalk::findSceneLine(const std::string& log, size_t from, std::string* name) {
    for (size_t at = log.find(SCENE_LINE_START, from); at != std::string::npos;
         at = log.find(SCENE_LINE_START, at + 1)) {
        // Whole lines only: one still being written is read on the next look.
        const size_t nameAt = at + std::char_traits<char>::length(SCENE_LINE_START);
        const size_t lineEnd = log.find('\n', nameAt);
        if (lineEnd == std::string::npos) return std::string::npos;
        // The end mark may be found on a later line, as when this one says that a scene ends; such
        // a line is skipped.
        const size_t nameEnd = log.find(SCENE_LINE_END, nameAt);
        if (nameEnd == std::string::npos || nameEnd > lineEnd) continue;
        if (name) *name = log.substr(nameAt, nameEnd - nameAt);
        return at;
    }
    return std::string::npos;
}

std::string StoryWalk::judgeEnd(bool bClickedPast, double loggedSeconds, double length) {
    char why[160] = "";
    // An empty answer means the end was right. A clicked scene must end early and an unclicked one
    // must not; one that overran its length without a click is accepted here.
    const bool bEarly = loggedSeconds < length - END_EARLY_SECONDS;
    if (bClickedPast && !bEarly)
        std::snprintf(why, sizeof why, "clicked past, it still ran %.1f s of its %.1f s: the click did not close it",
                      loggedSeconds, length);
    if (!bClickedPast && bEarly)
        std::snprintf(why, sizeof why, "it ended after %.1f s of its %.1f s without a click", loggedSeconds, length);
    return why;
}

::testing::AssertionResult StoryWalk::begin(const char* name, double seconds) {
    std::string log;
    std::string seen;
    bool bCame = false;
    const size_t found = awaitSceneLine(seconds, &log, &seen, &bCame);
    if (found == std::string::npos)
        return ::testing::AssertionFailure() << "no \"" << SCENE_LINE_START << name << SCENE_LINE_END << "\" after "
                                             << seconds << " s\n"
                                             << game.report();
    if (seen != name)
        return ::testing::AssertionFailure() << "story scene " << seen << " began where " << name << " was next\n"
                                             << game.report();
    enter(log, found, seen, bCame);
    return ::testing::AssertionSuccess();
}

void StoryWalk::enter(const std::string& log, size_t found, const std::string& name, bool bCame) {
    const long logMs = logMillisecondsAt(log, found);
    if (bCame) {
        // Seen within a poll of its writing.
        bDated = true;
        datedLogMs = logMs;
        datedAt = Clock::now();
        began = datedAt;
    } else if (bDated) {
        // Places the start by the log's times: with a dated line at 2000 ms and this one at 5000
        // ms, it began 3 s after the dated moment.
        began = datedAt + std::chrono::milliseconds(logMs - datedLogMs);
    } else {
        // Undated: it began by now at the latest, and at least as long ago
        // as the log's later lines say.
        began = Clock::now() - std::chrono::milliseconds(logMillisecondsAt(log, log.size()) - logMs);
    }
    sceneLogMs = logMs;
    // The line break is there, since findSceneLine returns whole lines only.
    cursor = log.find('\n', found) + 1;
    scene = name;
}

double StoryWalk::secondsLeft(double length) const { return length - secondsSince(began); }

size_t StoryWalk::awaitSceneLine(double seconds, std::string* log, std::string* name, bool* came) const {
    const auto waitStarted = Clock::now();
    // came stays false when the first look finds the line and turns true once a wait has passed.
    // The log is read at least once, even when the seconds are zero or negative.
    for (*came = false;; *came = true) {
        *log = game.log();
        const size_t found = findSceneLine(*log, cursor, name);
        if (found != std::string::npos || secondsSince(waitStarted) >= seconds) return found;
        std::this_thread::sleep_for(POLL);
    }
}

::testing::AssertionResult StoryWalk::judgeNext(const std::string& log, size_t found, const std::string& name,
                                                const char* next, double length) const {
    if (name != next)
        return ::testing::AssertionFailure() << "past story scene " << scene << ", " << name << " began where "
                                             << next << " was next\n" << game.report();
    const double lasted = (logMillisecondsAt(log, found) - sceneLogMs) / 1000.0;
    const std::string why = judgeEnd(bClicked, lasted, length);
    if (!why.empty())
        return ::testing::AssertionFailure() << "story scene " << scene << ": " << why << "\n" << game.report();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult StoryWalk::pass(double length, const char* next, Skip skip) {
    std::string log;
    std::string name;
    bool bCame = false;
    // Ended already: it must have run its length.
    size_t found = next ? findSceneLine(log = game.log(), cursor, &name) : std::string::npos;
    // Negative once the scene has outlived its length, hence the clamps to zero in the waits
    // below.
    const double left = secondsLeft(length);
    const bool bEnded = found != std::string::npos;
    // Kept as a member because judgeNext and judgeLastEnd read it. A scene near its end is not
    // clicked, as the click could land on the next one.
    bClicked = !bEnded && left > CLICK_MARGIN_SECONDS;
    std::printf("[ story ] %s: %s with %.1f s of its %.1f s left\n", scene.c_str(),
                bEnded ? "ended" : bClicked ? "clicked past" : "left to end", left, length);
    // Judged as unclicked, and found stays set, so the waits further down are passed over.
    if (bEnded) {
        ::testing::AssertionResult judged = judgeNext(log, found, name, next, length);
        if (!judged) return judged;
    }
    if (skip == Skip::CLICK && !bClicked)
        return ::testing::AssertionFailure() << "story scene " << scene << " was to be clicked past, but "
                                             << (bEnded ? "it had ended" : "too little of it was left") << " with "
                                             << left << " s of its " << length << " s left\n"
                                             << game.report();
    if (bClicked) {
        const auto clickStarted = Clock::now();
        if (!game.click(0, 0)) return ::testing::AssertionFailure() << game.report();
        // The time the click itself took is taken off the wait.
        if (!next) return judgeLastEnd(CLICK_LAND_SECONDS - secondsSince(clickStarted), left, length);
        // The next scene comes within a click's landing, long before this
        // one's own end.
        found = awaitSceneLine(CLICK_LAND_SECONDS - secondsSince(clickStarted), &log, &name, &bCame);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "story scene " << scene << " clicked past with " << left
                                                 << " s of its " << length << " s left: no scene began within "
                                                 << CLICK_LAND_SECONDS << " s of the click\n"
                                                 << game.report();
    }
    if (!next) return judgeLastEnd(std::max(left, 0.0) + END_SLACK_SECONDS, left, length);
    if (found == std::string::npos)
        found = awaitSceneLine(std::max(left, 0.0) + END_SLACK_SECONDS, &log, &name, &bCame);
    if (found == std::string::npos)
        return ::testing::AssertionFailure() << "no scene after story scene " << scene << ", " << next
                                             << " awaited\n" << game.report();
    // A scene that had ended before was judged above already.
    if (!bEnded) {
        ::testing::AssertionResult judged = judgeNext(log, found, name, next, length);
        if (!judged) return judged;
    }
    if (bClicked) {
        // The click closed this scene alone: the next one still runs a
        // moment later (no scene is that short).
        std::this_thread::sleep_for(std::chrono::duration<double>(CLICK_SETTLE_SECONDS));
        std::string after;
        const std::string later = game.log();
        // An offset into the earlier copy is used on the later one, which holds as long as the log
        // only grows.
        const size_t lineEnd = log.find('\n', found) + 1;
        if (findSceneLine(later, lineEnd, &after) != std::string::npos)
            return ::testing::AssertionFailure() << "one click past story scene " << scene << " closed " << name
                                                 << " too: " << after << " began at once\n"
                                                 << game.report();
    }
    // Dated like any scene, and current from now on.
    enter(log, found, name, bCame);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult StoryWalk::judgeLastEnd(double seconds, double left, double length) const {
    // No scene follows the last one to mark its end, so its own end line is awaited, by name.
    const std::string line = SCENE_LINE_START + scene + SCENE_END_LINE_END;
    const auto waitStarted = Clock::now();
    std::string log = game.log();
    size_t found = log.find(line, cursor);
    while (found == std::string::npos && secondsSince(waitStarted) < seconds) {
        std::this_thread::sleep_for(POLL);
        // The fresh copy is kept, as found is an offset into it and the time is read from it
        // below.
        found = (log = game.log()).find(line, cursor);
    }
    if (found == std::string::npos)
        return ::testing::AssertionFailure()
               << "story scene " << scene << (bClicked ? " clicked past" : " left to end") << " with " << left
               << " s of its " << length << " s left: no \"" << line << "\" within " << std::max(seconds, 0.0)
               << " s\n"
               << game.report();
    const double lasted = (logMillisecondsAt(log, found) - sceneLogMs) / 1000.0;
    const std::string why = judgeEnd(bClicked, lasted, length);
    if (!why.empty())
        return ::testing::AssertionFailure() << "story scene " << scene << ": " << why << "\n" << game.report();
    return ::testing::AssertionSuccess();
}
