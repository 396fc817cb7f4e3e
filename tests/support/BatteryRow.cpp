/*
 * Judges one row of attack measurements and reports the outcome to the test. judge() collects the
 * missed bars from misses(), looks the row up by name in the list of expected failures, prints it,
 * and adds a test failure only if the row missed something and is not listed. frameSecondsOf() is
 * separate and measures the processor time of one step.
 */
#include "support/BatteryRow.h"

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kLogBytesPerMinute = 100.0 * 1024.0;
constexpr double kLongestFrame = 0.5;

}  // namespace

size_t BatteryRow::logAllowance() const {
    // An attack of 30 s may write 102400 * 30 / 60 = 51200 bytes; one of 0.2 s is counted as a
    // full second and may write 1706.
    return static_cast<size_t>(kLogBytesPerMinute * std::max(attackSeconds, 1.0) / 60.0);
}

std::vector<std::string> BatteryRow::misses() const {
    std::vector<std::string> out;
    char text[160];
    // Reaching the allowance is already a miss, whereas a frame of exactly half a second still
    // passes.
    if (logBytes >= logAllowance()) {
        std::snprintf(text, sizeof text, "the log grew by %zu bytes (allowed %zu for %.1f s)", logBytes,
                      logAllowance(), attackSeconds);
        out.push_back(text);
    }
    if (longestFrame > kLongestFrame) {
        std::snprintf(text, sizeof text, "a frame took %.2f s", longestFrame);
        out.push_back(text);
    }
    if (!ended.empty()) out.push_back("the receiver ended: " + ended);
    if (!bOthersIn) out.push_back("another player left");
    // With EITHER, neither this check nor the next one applies, so the sender's fate does not
    // matter.
    if (expectedDrop == DROPPED && !bSenderDropped) out.push_back("the sender was not dropped");
    if (expectedDrop == KEPT && bSenderDropped) out.push_back("the sender was dropped");
    return out;
}

bool BatteryRow::judge(bool bQuiet) const {
    const std::vector<std::string> missed = misses();
    const auto& expected = expectedBatteryFailures();
    // The names must match exactly; a renamed row silently loses its entry in the list.
    const auto listed = std::find_if(expected.begin(), expected.end(),
                                     [&](const ExpectedBatteryFailure& e) { return e.row == name; });
    const bool bExpected = listed != expected.end();
    std::string said;
    for (const std::string& m : missed) said += (said.empty() ? "" : "; ") + m;
    if (!bQuiet || !missed.empty())
        std::printf("[ battery  ] %s: log +%zu B in %.1f s, longest frame %.0f ms, others %s, sender %s%s%s\n",
                name.c_str(), logBytes, attackSeconds, longestFrame * 1000.0, bOthersIn ? "in" : "OUT",
                bSenderDropped ? "dropped" : "kept", missed.empty() ? "" : " -- MISSED: ", said.c_str());
    // The reason is read only when the row was found, since otherwise the iterator points at the
    // end of the list.
    if (!missed.empty() && bExpected) {
        std::printf("[ expected ] %s fails, as listed: %s\n", name.c_str(), listed->reason);
    } else if (!missed.empty()) {
        ADD_FAILURE() << name << ": " << said;
    } else if (bExpected) {
        // Only a printed note: a listed row that passes does not fail the test.
        std::printf("[ expected ] %s is listed as failing but passed\n", name.c_str());
    }
    // A listed row that missed a bar still gives false here, although the test itself goes on
    // without a failure.
    return missed.empty();
}

const std::vector<ExpectedBatteryFailure>& expectedBatteryFailures() {
    // No row is expected to miss its bar; a row listed here is reported
    // when it fails and when it passes.
    static const std::vector<ExpectedBatteryFailure> rows = {};
    return rows;
}

double frameSecondsOf(const std::function<void()>& step) {
    // Reads the processor clock of the calling thread, so time the step spends sleeping or in
    // other threads is not counted.
    auto now = [] {
        timespec at{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &at);
        return static_cast<double>(at.tv_sec) + static_cast<double>(at.tv_nsec) * 1e-9;
    };
    const double started = now();
    step();
    return now() - started;
}
