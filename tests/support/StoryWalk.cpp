#include "support/StoryWalk.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/EndToEnd.h"

namespace {

std::string sceneLine(const char* scene) { return std::string("Story scene ") + scene + " begins."; }

double secondsSince(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

StoryWalk::StoryWalk(EndToEnd& game) : game(game), cursor(game.log().size()) {}

long StoryWalk::logMillisecondsAt(const std::string& log, size_t offset) {
    long ms = 0;
    for (size_t at = 0; at < log.size() && at <= offset;) {
        if (log[at] == '+') ms += std::strtol(log.c_str() + at + 1, nullptr, 10);
        const size_t end = log.find('\n', at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return ms;
}

::testing::AssertionResult StoryWalk::begin(const char* name, double seconds) {
    const std::string line = sceneLine(name);
    const auto waitStarted = Clock::now();
    bool bCame = false;
    size_t found = std::string::npos;
    for (;;) {
        const std::string log = game.log();
        found = log.find(line, cursor);
        if (found != std::string::npos) {
            const long logMs = logMillisecondsAt(log, found);
            if (bCame) {
                // Seen within a poll of its writing.
                bDated = true;
                datedLogMs = logMs;
                datedAt = Clock::now();
                began = datedAt;
            } else if (bDated) {
                began = datedAt + std::chrono::milliseconds(logMs - datedLogMs);
            } else {
                // Undated: it began by now at the latest.
                began = Clock::now();
            }
            break;
        }
        if (secondsSince(waitStarted) >= seconds)
            return ::testing::AssertionFailure() << "no \"" << line << "\" after " << seconds << " s\n"
                                                 << game.report();
        bCame = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    cursor = found + line.size();
    scene = name;
    return ::testing::AssertionSuccess();
}

double StoryWalk::secondsLeft(double length) const { return length - secondsSince(began); }

::testing::AssertionResult StoryWalk::pass(double length, const char* next) {
    // Clicked only while the scene surely runs past the click's landing.
    const bool bEnded = next && game.log().find(sceneLine(next), cursor) != std::string::npos;
    bClicked = !bEnded && secondsLeft(length) > CLICK_MARGIN_SECONDS;
    std::printf("[ story ] %s: %s with %.1f s of its %.1f s left\n", scene.c_str(),
                bClicked ? "clicked past" : "left to end", secondsLeft(length), length);
    if (bClicked && !game.click(0, 0)) return ::testing::AssertionFailure() << game.report();
    if (!next) return ::testing::AssertionSuccess();
    return begin(next, std::max(secondsLeft(length), 0.0) + END_SLACK_SECONDS);
}
