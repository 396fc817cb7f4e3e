#pragma once
// A row of the hostile battery: what one attack cost its receiver, held to
// the bars. The receiver's log grows by less than 100 KB a minute of attack,
// no frame of the receiver takes more than half a second, the other players
// stay in, and the sender is dropped where it broke a rule (and only there).
//
// A row named in the list of expected failures (BatteryRow.cpp) is printed
// with what it missed and why instead of failing the test: the list names
// the rows whose fault is known and not yet fixed.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct BatteryRow {
    // What a sender's drop must be.
    enum Drop { DROPPED, KEPT, EITHER };

    std::string name;
    // How long the attack lasted, in seconds of the receiver's clock (at
    // least one second is allowed its share of the log).
    double attackSeconds = 1.0;
    size_t logBytes = 0;
    double longestFrame = 0;
    bool bOthersIn = true;
    bool bSenderDropped = false;
    Drop expectedDrop = EITHER;
    // How the receiver's program ended during the attack (a crash or a fatal
    // error), "" while it runs.
    std::string ended = "";

    // The log bytes the row's attack may write.
    size_t logAllowance() const;
    // What the row missed, one text a bar; empty when it passed.
    std::vector<std::string> misses() const;
    // Prints the row (bQuiet: only when it missed a bar); a row that missed
    // a bar fails the test unless it is an expected failure. Whether it passed.
    bool judge(bool bQuiet = false) const;
};

// A row known to fail, by name, and the fault that fails it.
struct ExpectedBatteryFailure {
    const char* row;
    const char* reason;
};
const std::vector<ExpectedBatteryFailure>& expectedBatteryFailures();

// The processor time the calling thread spends in the step, in seconds: what
// a frame costs on the attack's account, whatever else the machine runs
// beside the test.
double frameSecondsOf(const std::function<void()>& step);
