// SIGTERM's time limits, each in a forked child with short limits: the grace
// ends a program whose main loop never takes the signal, but not in the
// middle of a user file's write; once the shutdown has begun, nothing but a
// stall cuts it.
#include "platform/TerminationSignal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/io/SafeFileWriter.h"
#include "platform/WideText.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

namespace {

// The limits the children run with: a one-second grace, a stall after
// eight (room for a slow disk's fsync in a write held 2.5 s).
constexpr unsigned TEST_GRACE_SECONDS = 1;
constexpr unsigned TEST_STALL_SECONDS = 8;

// What a child does after install(), in order.
enum Step {
    NO_STEP,         // the end of the steps
    SIGNAL,          // sends itself SIGTERM
    BEGIN_SHUTDOWN,  // the main loop takes the request (or ends)
    HOLD,            // stays busy 2.5 s: past the grace, short of the stall
    HOLD_SHORT,      // stays busy 1.5 s: past the grace by half a second
    HOLD_LONG,       // stays busy 20 s: past the stall
    OPEN_FILE,       // begins writing a user file (its temporary file made);
                     // during another write, a second file beside it
    COMMIT_FILE,     // writes the last opened file's bytes and puts it in place
};

// The user file the children write, and its bytes.
const char* const WRITTEN_BYTES = "every byte of the saved file";

// Waits out the time whatever signals arrive meanwhile.
void holdFor(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void runSteps(const Step* steps, const std::string& filePath = "") {
    // The forced end's line goes to standard error: the collected output.
    dup2(STDOUT_FILENO, STDERR_FILENO);
    TerminationSignal::install(TEST_GRACE_SECONDS, TEST_STALL_SECONDS);
    std::vector<std::unique_ptr<SafeFileWriter>> files;
    for (const Step* step = steps; *step != NO_STEP; ++step) {
        switch (*step) {
            case SIGNAL: kill(getpid(), SIGTERM); break;
            case BEGIN_SHUTDOWN: TerminationSignal::beginShutdown(); break;
            case HOLD: holdFor(2.5); break;
            case HOLD_SHORT: holdFor(1.5); break;
            case HOLD_LONG: holdFor(20.0); break;
            case OPEN_FILE:
                files.push_back(std::make_unique<SafeFileWriter>(
                    utf8ToWide(files.empty() ? filePath : filePath + ".inner" + std::to_string(files.size()))));
                break;
            case COMMIT_FILE:
                files.back()->write(WRITTEN_BYTES);
                if (!files.back()->commit()) printf("not saved\n");
                files.pop_back();
                break;
            case NO_STEP: break;
        }
    }
}

}  // namespace

TEST(TerminationSignal, TheGraceEndsOnlyALoopThatNeverTookTheSignalAndNothingButAStallCutsTheShutdown) {
    const std::string notTaken = "SIGTERM: the program did not end in time; forced exit.\n";
    const std::string stalled = "SIGTERM: the shutdown stalled; forced exit.\n";
    struct Case {
        const char* name;
        Step steps[5];
        int status;
        std::string output;
    };
    const Case cases[] = {
        {"a loop that never takes the signal", {SIGNAL, HOLD_LONG, NO_STEP}, 143, notTaken},
        {"a shutdown held past the grace", {SIGNAL, BEGIN_SHUTDOWN, HOLD, NO_STEP}, 0, ""},
        {"a second signal during the shutdown", {SIGNAL, BEGIN_SHUTDOWN, SIGNAL, HOLD, NO_STEP}, 0, ""},
        {"a signal during a shutdown begun without one", {BEGIN_SHUTDOWN, SIGNAL, HOLD, NO_STEP}, 0, ""},
        {"a requested shutdown that stalls", {SIGNAL, BEGIN_SHUTDOWN, HOLD_LONG, NO_STEP}, 143, stalled},
        {"a shutdown begun twice", {SIGNAL, BEGIN_SHUTDOWN, BEGIN_SHUTDOWN, HOLD, NO_STEP}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildResult result = runInChild([&c] { runSteps(c.steps); });
        EXPECT_EQ(result.exitStatus, c.status);
        EXPECT_EQ(result.output, c.output);
    }
}

// The main loop asks whether a signal came; a shutdown begun by it or
// otherwise does not make one up, and one that came stays seen.
TEST(TerminationSignal, ARequestStaysSeenThroughTheShutdown) {
    struct Case {
        const char* name;
        Step steps[3];
        bool bRequested;
    };
    const Case cases[] = {
        {"nothing", {NO_STEP}, false},
        {"a signal", {SIGNAL, NO_STEP}, true},
        {"a shutdown without a signal", {BEGIN_SHUTDOWN, NO_STEP}, false},
        {"a signal, then the shutdown", {SIGNAL, BEGIN_SHUTDOWN, NO_STEP}, true},
        {"the shutdown, then a signal", {BEGIN_SHUTDOWN, SIGNAL, NO_STEP}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildResult result = runInChild([&c] {
            runSteps(c.steps);
            printf("%d", TerminationSignal::isRequested() ? 1 : 0);
        });
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.output, c.bRequested ? "1" : "0");
    }
}

// A file being written when the grace runs out is finished first: the old
// file or the whole new one is on the disk, never a temporary file left
// beside it. The grace then starts again, and only a write that outlasts the
// stall limit is cut.
TEST(TerminationSignal, TheGraceWaitsForAFileBeingWritten) {
    const std::string waiting = "SIGTERM: a file is being written; the forced exit waits for it.\n";
    const std::string notTaken = "SIGTERM: the program did not end in time; forced exit.\n";
    struct Case {
        const char* name;
        Step steps[9];
        int status;
        std::string output;
        bool bSaved;  // the file holds the bytes; else it is not there
        bool bTemporaryLeft;
    };
    const Case cases[] = {
        {"a write past the grace, then a loop that never takes the signal",
         {SIGNAL, OPEN_FILE, HOLD, COMMIT_FILE, HOLD_LONG, NO_STEP}, 143, waiting + notTaken, true, false},
        {"a write past the grace, then the shutdown",
         {SIGNAL, OPEN_FILE, HOLD, COMMIT_FILE, BEGIN_SHUTDOWN, HOLD, NO_STEP}, 0, waiting, true, false},
        {"a write begun before the signal",
         {OPEN_FILE, SIGNAL, HOLD, COMMIT_FILE, HOLD_LONG, NO_STEP}, 143, waiting + notTaken, true, false},
        {"a write ended before the signal", {OPEN_FILE, COMMIT_FILE, SIGNAL, HOLD_LONG, NO_STEP}, 143, notTaken, true,
         false},
        {"a write that outlasts the stall limit", {SIGNAL, OPEN_FILE, HOLD_LONG, NO_STEP}, 143, waiting + notTaken, false,
         true},
        // Writes nest: the end of a write inside another leaves the wait as
        // it is; the grace starts again only when the outer write ends.
        {"a write inside a write, both past the grace",
         {SIGNAL, OPEN_FILE, HOLD_SHORT, OPEN_FILE, COMMIT_FILE, HOLD_SHORT, COMMIT_FILE, HOLD_LONG, NO_STEP}, 143,
         waiting + notTaken, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder("termination");
        const std::string path = folder.path() + "/saved.cfg";
        const auto started = std::chrono::steady_clock::now();
        const ChildResult result = runInChild([&c, &path] { runSteps(c.steps, path); });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_EQ(result.exitStatus, c.status);
        EXPECT_EQ(result.output, c.output);
        EXPECT_EQ(access(path.c_str(), F_OK) == 0, c.bSaved);
        if (c.bSaved) {
            EXPECT_EQ(readFileBytes(path), WRITTEN_BYTES);
        }
        EXPECT_EQ(access((path + ".tmp").c_str(), F_OK) == 0, c.bTemporaryLeft);
        // Every forced end comes by the stall limit from the signal (with
        // time to spare for a starved child), not at the end of the long hold.
        if (c.status == 143) {
            EXPECT_LT(seconds, TEST_STALL_SECONDS + 6.0);
        }
    }
}
